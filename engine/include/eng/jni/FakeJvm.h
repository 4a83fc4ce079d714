#pragma once

#include <jni.h>

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {

class FakeJvm;

// The arguments of one call into a fake Java method, read by the method's signature.
struct FakeCall {
    FakeJvm& jvm;
    JNIEnv* env;
    jobject self; // null for static methods
    const std::vector<jvalue>& args;

    jboolean z(size_t i) const { return args.at(i).z; }
    jint i(size_t i) const { return args.at(i).i; }
    jlong j(size_t i) const { return args.at(i).j; }
    jfloat f(size_t i) const { return args.at(i).f; }
    jdouble d(size_t i) const { return args.at(i).d; }
    jobject l(size_t i) const { return args.at(i).l; }
    // A string argument as UTF-8; nullopt for a null reference.
    std::optional<std::string> str(size_t i) const;
};

// An in-process stand-in for the Java VM behind the real <jni.h> tables. Classes and their
// static and instance methods are registered by name and signature with C++ behaviour; Java
// objects are handles onto C++ records. Only the JNI functions the game uses are filled in: any
// other slot aborts with its name, as do misuses a checking VM would reject (wrong return kind,
// a call with an exception pending, a deleted or foreign reference). Game thread only.
class FakeJvm {
public:
    using Method = std::function<jvalue(FakeCall&)>;

    static FakeJvm& instance();
    // Drops every class, object and reference (tests).
    static void reset();

    JavaVM* vm() { return &vm_; }
    JNIEnv* env() { return &env_; }

    // --- classes and methods (the Java side's shape) ---
    void defineClass(const std::string& name, const std::string& superName = "java/lang/Object");
    // Forgets the class for lookups: FindClass then fails, as for a class left out of the build.
    void removeClass(const std::string& name);
    bool hasClass(const std::string& name) const;
    // Constructors are instance methods named "<init>" returning V. The signature is checked.
    void defineStaticMethod(const std::string& cls, const std::string& name, const std::string& sig,
                            Method fn);
    void defineMethod(const std::string& cls, const std::string& name, const std::string& sig, Method fn);
    void removeMethod(const std::string& cls, const std::string& name, const std::string& sig);

    // --- objects (as the Java side creates them); each returns a new local reference ---
    jobject newObject(const std::string& cls, std::any native = {});
    jstring newString(const std::string& utf8);
    jobjectArray newObjectArray(const std::string& elementClass, const std::vector<jobject>& items);
    // Sets the C++ record (a constructor's behaviour does this).
    void setNative(jobject obj, std::any record);
    // The C++ record given to newObject or setNative, or null when the object holds no T.
    template <class T> T* native(jobject obj) {
        std::any* a = nativeSlot(obj);
        return a ? std::any_cast<T>(a) : nullptr;
    }
    // The text of a Java string as UTF-8; nullopt for null.
    std::optional<std::string> stringValue(jstring s);
    std::string className(jobject obj);

    // --- exceptions ---
    void throwNew(const std::string& cls, const std::string& message);
    bool exceptionPending() const { return pending_ != nullptr; }
    std::string pendingExceptionClass() const;
    std::string pendingExceptionMessage() const;

    // --- references, for leak checks ---
    int localRefCount() const { return liveLocals_; }
    int globalRefCount() const { return liveGlobals_; }
    int utfCharsOutstanding() const { return static_cast<int>(utfChars_.size()); }
    jobject newGlobalRef(jobject obj);
    void deleteLocalRef(jobject obj);

    // A frame of local references, as when Java calls a native method: references made inside
    // are freed at the end of the scope.
    class LocalFrame {
    public:
        explicit LocalFrame(FakeJvm& jvm);
        ~LocalFrame();
        LocalFrame(const LocalFrame&) = delete;
        LocalFrame& operator=(const LocalFrame&) = delete;

    private:
        FakeJvm& jvm_;
    };

    // A failed FindClass, GetMethodID or GetStaticMethodID returns null and leaves nothing pending.
    // With this on they also leave NoClassDefFoundError / NoSuchMethodError pending, as a VM does.
    void setLookupsThrow(bool on) { lookupsThrow_ = on; }

    // Strict mode for strings: NewStringUTF accepts only modified UTF-8 (as a checking VM) and
    // GetStringUTFChars answers it. Off: plain UTF-8 both ways.
    void setModifiedUtf8(bool on) { modifiedUtf8_ = on; }
    bool modifiedUtf8() const { return modifiedUtf8_; }

    // A native callback exported by the program, found by name as a VM would (null if absent).
    static void* findNative(const std::string& symbol);

    // Prints the message and aborts, as a checking VM does on misuse.
    [[noreturn]] static void fatal(const std::string& message);

    // A reference table larger than this is an overflow, as on the device.
    static constexpr int kMaxLocalRefs = 512;

private:
    friend struct FakeJvmEnv;
    friend struct FakeJvmVm;
    struct Object;
    struct Class;
    struct MethodRec;

    std::shared_ptr<Object> deref(jobject handle, const char* where);
    jobject addLocal(std::shared_ptr<Object> obj);
    void deleteGlobalRef(jobject obj);
    Class* findClass(const std::string& name) const;
    Class* classOf(jobject clazz, const char* where);
    MethodRec* lookup(Class* cls, const std::string& name, const std::string& sig, bool isStatic);
    MethodRec* methodOf(jmethodID id, const char* where);
    jvalue invoke(const char* where, jobject self, MethodRec* m, const std::vector<jvalue>& args, char kind);
    jobject construct(const char* where, jclass clazz, MethodRec* m, const std::vector<jvalue>& args);
    void checkNoPending(const char* where) const;
    void setPending(std::shared_ptr<Object> ex) { pending_ = std::move(ex); }
    std::shared_ptr<Object> takePending() { return std::move(pending_); }
    const std::shared_ptr<Object>& pending() const { return pending_; }
    std::u16string decodeUtf(const char* bytes, const char* where) const;
    std::string encodeUtf(const std::u16string& text) const;
    const char* keepUtfChars(std::string text);
    void releaseUtfChars(const char* chars);
    bool attached() const;
    void attach();
    void detach();
    std::shared_ptr<Object> makeObject(Class* cls);

    bool isSubclass(Class* c, Class* of) const;
    FakeJvm();
    void clear();
    std::any* nativeSlot(jobject obj);
    size_t allocSlot(std::shared_ptr<Object> obj, int kind);
    void freeSlot(size_t index);
    void defineMethodImpl(const std::string& cls, const std::string& name, const std::string& sig, Method fn,
                          bool isStatic);
    void popFrame();

    struct Slot {
        std::shared_ptr<Object> obj;
        int kind = 0; // 0 free, 1 local, 2 global
        unsigned generation = 0;
    };
    JNINativeInterface_ table_{};
    JNIInvokeInterface_ invoke_{};
    JNIEnv env_{};
    JavaVM vm_{};
    std::map<std::string, std::unique_ptr<Class>> classes_;
    std::vector<std::unique_ptr<Class>> removedClasses_; // kept: references to them stay valid
    std::vector<Slot> slots_;
    std::deque<size_t> freeSlots_;
    std::vector<std::vector<std::pair<size_t, unsigned>>> frames_; // local slots and their generation
    std::set<const MethodRec*> knownMethods_;
    int liveLocals_ = 0;
    int liveGlobals_ = 0;
    std::shared_ptr<Object> pending_;
    std::map<const char*, std::unique_ptr<std::string>> utfChars_;
    bool modifiedUtf8_ = false;
    bool lookupsThrow_ = false;
    std::vector<unsigned long> attachedThreads_;
};

} // namespace eng
