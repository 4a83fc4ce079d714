/*
 * Emulates a Java VM inside the process: it fills real JNI function tables with C++ functions that
 * work on its own classes, objects and references. A native call enters through the env table,
 * FakeJvmEnv turns handles into objects, and FakeJvm checks the call and runs the C++ function
 * registered for the method. Object results go back as new local references. The pending
 * exception, the handle slots and the frame stack are shared by all of this, and misuse such as a
 * stale handle or a wrong signature aborts with a message. A class must be defined before methods
 * or objects that name it.
 */
#include "eng/jni/FakeJvm.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>
#include <set>
#include <utility>

namespace eng {

// A class known by its slash-separated name. Objects, method records and class objects point here
// with raw pointers, so removal from classes_ moves the class to removedClasses_ and keeps it
// until clear().
struct FakeJvm::Class {
    std::string name;
    // Resolved by name at each step up the hierarchy, so an unknown or removed parent ends the
    // search there; empty means there is no parent.
    std::string superName;
    // What a jclass handle refers to. Its classValue points back to this class, which is how
    // classOf gets from the handle to the class.
    std::shared_ptr<Object> classObject;
    std::vector<std::unique_ptr<MethodRec>> methods; // removed ones stay, marked
};

// One layout for plain objects, class objects, strings, arrays and throwables; the flags tell
// which fields count. Shared ownership keeps an object alive while a handle slot, an array or the
// pending exception refers to it.
struct FakeJvm::Object {
    Class* cls = nullptr;
    Class* classValue = nullptr; // set for class objects
    // A C++ record attached by newObject or setNative, holding the object's state for the C++
    // method bodies; nativeSlot gives access to it.
    std::any native;
    bool isString = false;
    // UTF-16 code units, as in Java, so the choice between standard and modified UTF-8 matters
    // only on the way in and out.
    std::u16string text;
    bool isArray = false;
    // Holds the objects themselves, not handles, so elements outlive the local references they
    // were stored from. Null elements are empty pointers.
    std::vector<std::shared_ptr<Object>> items;
    std::string message; // for throwables
};

// Its address is the jmethodID given to native code. Records therefore stay allocated after a
// method is replaced or removed: an id fetched earlier still runs the old function, and only new
// lookups miss it.
struct FakeJvm::MethodRec {
    Class* owner = nullptr;
    std::string name, sig;
    bool isStatic = false;
    bool removed = false;
    // May be empty; a call then does nothing and returns a zero value.
    Method fn;
    std::vector<char> args; // Z B C S I J F D, or L for any reference
    char ret = 'V';         // as args, or V
};

namespace {

// The slots of the JNI function table, in table order.
constexpr const char* kSlotNames[] = {"reserved0",
                                      "reserved1",
                                      "reserved2",
                                      "reserved3",
                                      "GetVersion",
                                      "DefineClass",
                                      "FindClass",
                                      "FromReflectedMethod",
                                      "FromReflectedField",
                                      "ToReflectedMethod",
                                      "GetSuperclass",
                                      "IsAssignableFrom",
                                      "ToReflectedField",
                                      "Throw",
                                      "ThrowNew",
                                      "ExceptionOccurred",
                                      "ExceptionDescribe",
                                      "ExceptionClear",
                                      "FatalError",
                                      "PushLocalFrame",
                                      "PopLocalFrame",
                                      "NewGlobalRef",
                                      "DeleteGlobalRef",
                                      "DeleteLocalRef",
                                      "IsSameObject",
                                      "NewLocalRef",
                                      "EnsureLocalCapacity",
                                      "AllocObject",
                                      "NewObject",
                                      "NewObjectV",
                                      "NewObjectA",
                                      "GetObjectClass",
                                      "IsInstanceOf",
                                      "GetMethodID",
                                      "CallObjectMethod",
                                      "CallObjectMethodV",
                                      "CallObjectMethodA",
                                      "CallBooleanMethod",
                                      "CallBooleanMethodV",
                                      "CallBooleanMethodA",
                                      "CallByteMethod",
                                      "CallByteMethodV",
                                      "CallByteMethodA",
                                      "CallCharMethod",
                                      "CallCharMethodV",
                                      "CallCharMethodA",
                                      "CallShortMethod",
                                      "CallShortMethodV",
                                      "CallShortMethodA",
                                      "CallIntMethod",
                                      "CallIntMethodV",
                                      "CallIntMethodA",
                                      "CallLongMethod",
                                      "CallLongMethodV",
                                      "CallLongMethodA",
                                      "CallFloatMethod",
                                      "CallFloatMethodV",
                                      "CallFloatMethodA",
                                      "CallDoubleMethod",
                                      "CallDoubleMethodV",
                                      "CallDoubleMethodA",
                                      "CallVoidMethod",
                                      "CallVoidMethodV",
                                      "CallVoidMethodA",
                                      "CallNonvirtualObjectMethod",
                                      "CallNonvirtualObjectMethodV",
                                      "CallNonvirtualObjectMethodA",
                                      "CallNonvirtualBooleanMethod",
                                      "CallNonvirtualBooleanMethodV",
                                      "CallNonvirtualBooleanMethodA",
                                      "CallNonvirtualByteMethod",
                                      "CallNonvirtualByteMethodV",
                                      "CallNonvirtualByteMethodA",
                                      "CallNonvirtualCharMethod",
                                      "CallNonvirtualCharMethodV",
                                      "CallNonvirtualCharMethodA",
                                      "CallNonvirtualShortMethod",
                                      "CallNonvirtualShortMethodV",
                                      "CallNonvirtualShortMethodA",
                                      "CallNonvirtualIntMethod",
                                      "CallNonvirtualIntMethodV",
                                      "CallNonvirtualIntMethodA",
                                      "CallNonvirtualLongMethod",
                                      "CallNonvirtualLongMethodV",
                                      "CallNonvirtualLongMethodA",
                                      "CallNonvirtualFloatMethod",
                                      "CallNonvirtualFloatMethodV",
                                      "CallNonvirtualFloatMethodA",
                                      "CallNonvirtualDoubleMethod",
                                      "CallNonvirtualDoubleMethodV",
                                      "CallNonvirtualDoubleMethodA",
                                      "CallNonvirtualVoidMethod",
                                      "CallNonvirtualVoidMethodV",
                                      "CallNonvirtualVoidMethodA",
                                      "GetFieldID",
                                      "GetObjectField",
                                      "GetBooleanField",
                                      "GetByteField",
                                      "GetCharField",
                                      "GetShortField",
                                      "GetIntField",
                                      "GetLongField",
                                      "GetFloatField",
                                      "GetDoubleField",
                                      "SetObjectField",
                                      "SetBooleanField",
                                      "SetByteField",
                                      "SetCharField",
                                      "SetShortField",
                                      "SetIntField",
                                      "SetLongField",
                                      "SetFloatField",
                                      "SetDoubleField",
                                      "GetStaticMethodID",
                                      "CallStaticObjectMethod",
                                      "CallStaticObjectMethodV",
                                      "CallStaticObjectMethodA",
                                      "CallStaticBooleanMethod",
                                      "CallStaticBooleanMethodV",
                                      "CallStaticBooleanMethodA",
                                      "CallStaticByteMethod",
                                      "CallStaticByteMethodV",
                                      "CallStaticByteMethodA",
                                      "CallStaticCharMethod",
                                      "CallStaticCharMethodV",
                                      "CallStaticCharMethodA",
                                      "CallStaticShortMethod",
                                      "CallStaticShortMethodV",
                                      "CallStaticShortMethodA",
                                      "CallStaticIntMethod",
                                      "CallStaticIntMethodV",
                                      "CallStaticIntMethodA",
                                      "CallStaticLongMethod",
                                      "CallStaticLongMethodV",
                                      "CallStaticLongMethodA",
                                      "CallStaticFloatMethod",
                                      "CallStaticFloatMethodV",
                                      "CallStaticFloatMethodA",
                                      "CallStaticDoubleMethod",
                                      "CallStaticDoubleMethodV",
                                      "CallStaticDoubleMethodA",
                                      "CallStaticVoidMethod",
                                      "CallStaticVoidMethodV",
                                      "CallStaticVoidMethodA",
                                      "GetStaticFieldID",
                                      "GetStaticObjectField",
                                      "GetStaticBooleanField",
                                      "GetStaticByteField",
                                      "GetStaticCharField",
                                      "GetStaticShortField",
                                      "GetStaticIntField",
                                      "GetStaticLongField",
                                      "GetStaticFloatField",
                                      "GetStaticDoubleField",
                                      "SetStaticObjectField",
                                      "SetStaticBooleanField",
                                      "SetStaticByteField",
                                      "SetStaticCharField",
                                      "SetStaticShortField",
                                      "SetStaticIntField",
                                      "SetStaticLongField",
                                      "SetStaticFloatField",
                                      "SetStaticDoubleField",
                                      "NewString",
                                      "GetStringLength",
                                      "GetStringChars",
                                      "ReleaseStringChars",
                                      "NewStringUTF",
                                      "GetStringUTFLength",
                                      "GetStringUTFChars",
                                      "ReleaseStringUTFChars",
                                      "GetArrayLength",
                                      "NewObjectArray",
                                      "GetObjectArrayElement",
                                      "SetObjectArrayElement",
                                      "NewBooleanArray",
                                      "NewByteArray",
                                      "NewCharArray",
                                      "NewShortArray",
                                      "NewIntArray",
                                      "NewLongArray",
                                      "NewFloatArray",
                                      "NewDoubleArray",
                                      "GetBooleanArrayElements",
                                      "GetByteArrayElements",
                                      "GetCharArrayElements",
                                      "GetShortArrayElements",
                                      "GetIntArrayElements",
                                      "GetLongArrayElements",
                                      "GetFloatArrayElements",
                                      "GetDoubleArrayElements",
                                      "ReleaseBooleanArrayElements",
                                      "ReleaseByteArrayElements",
                                      "ReleaseCharArrayElements",
                                      "ReleaseShortArrayElements",
                                      "ReleaseIntArrayElements",
                                      "ReleaseLongArrayElements",
                                      "ReleaseFloatArrayElements",
                                      "ReleaseDoubleArrayElements",
                                      "GetBooleanArrayRegion",
                                      "GetByteArrayRegion",
                                      "GetCharArrayRegion",
                                      "GetShortArrayRegion",
                                      "GetIntArrayRegion",
                                      "GetLongArrayRegion",
                                      "GetFloatArrayRegion",
                                      "GetDoubleArrayRegion",
                                      "SetBooleanArrayRegion",
                                      "SetByteArrayRegion",
                                      "SetCharArrayRegion",
                                      "SetShortArrayRegion",
                                      "SetIntArrayRegion",
                                      "SetLongArrayRegion",
                                      "SetFloatArrayRegion",
                                      "SetDoubleArrayRegion",
                                      "RegisterNatives",
                                      "UnregisterNatives",
                                      "MonitorEnter",
                                      "MonitorExit",
                                      "GetJavaVM",
                                      "GetStringRegion",
                                      "GetStringUTFRegion",
                                      "GetPrimitiveArrayCritical",
                                      "ReleasePrimitiveArrayCritical",
                                      "GetStringCritical",
                                      "ReleaseStringCritical",
                                      "NewWeakGlobalRef",
                                      "DeleteWeakGlobalRef",
                                      "ExceptionCheck",
                                      "NewDirectByteBuffer",
                                      "GetDirectBufferAddress",
                                      "GetDirectBufferCapacity",
                                      "GetObjectRefType",
                                      "GetModule"};
constexpr size_t kSlots = sizeof(kSlotNames) / sizeof(kSlotNames[0]);
// Both must have the same number of pointers, or the names in trap messages would belong to other
// functions and the copy into table_ would have the wrong size. A JNI header with more or fewer
// entries fails to compile here.
static_assert(sizeof(JNINativeInterface_) == kSlots * sizeof(void*), "JNI table layout changed");

// Each slot number instantiates its own function, which is how the message can name the slot that
// was called. fatal ends the process, so it does not matter that the real entry has parameters and
// a result.
template <size_t N> void trap() {
    FakeJvm::fatal(std::string("JNI function not provided by the stand-in VM: ") + kSlotNames[N]);
}

// Expands 0 to kSlots - 1 into one trap per slot, in the same order as kSlotNames.
template <size_t... N> std::array<void*, kSlots> trapTable(std::index_sequence<N...>) {
    return {reinterpret_cast<void*>(&trap<N>)...};
}

void invokeTrap(const char* name) {
    FakeJvm::fatal(std::string("JavaVM function not provided: ") + name);
}
jint JNICALL destroyJavaVMTrap(JavaVM*) {
    // Aborts, so the return below only satisfies the function type.
    invokeTrap("DestroyJavaVM");
    return JNI_ERR;
}
jint JNICALL attachDaemonTrap(JavaVM*, void**, void*) {
    invokeTrap("AttachCurrentThreadAsDaemon");
    return JNI_ERR;
}

FakeJvm& J() {
    return FakeJvm::instance();
}

// Parses "(args)ret"; false when malformed.
bool parseSignature(const std::string& sig, std::vector<char>& args, char& ret) {
    args.clear();
    size_t i = 0;
    // Reads one type at position i and steps past it. On success kind holds the letter under which
    // the value travels in a jvalue; void is accepted just for the return type.
    auto type = [&](bool allowVoid, char& kind) {
        if (i >= sig.size())
            return false;
        char c = sig[i];
        if (c == 'V' && allowVoid) {
            ++i;
            kind = 'V';
            return true;
        }
        bool array = false;
        // Brackets only set a flag, since an array of whatever depth is a reference. A plain V was
        // handled above, so [V falls through to the letter check and is refused.
        while (i < sig.size() && sig[i] == '[') {
            array = true;
            ++i;
        }
        if (i >= sig.size())
            return false;
        c = sig[i];
        if (c == 'L') {
            // A class name runs to the semicolon; a missing semicolon or an empty name, as in L;,
            // is malformed.
            const size_t semi = sig.find(';', i);
            if (semi == std::string::npos || semi == i + 1)
                return false;
            i = semi + 1;
            kind = 'L';
            return true;
        }
        // strchr also matches the terminating zero of its string, so a zero character in the
        // signature needs its own test.
        if (std::strchr("ZBCSIJFD", c) == nullptr || c == '\0')
            return false;
        ++i;
        kind = array ? 'L' : c;
        return true;
    };
    if (sig.empty() || sig[0] != '(')
        return false;
    i = 1;
    // For (I[FLjava/lang/String;)V this collects I, L, L, and ret becomes V.
    while (i < sig.size() && sig[i] != ')') {
        char k = 0;
        if (!type(false, k))
            return false;
        args.push_back(k);
    }
    if (i >= sig.size())
        return false;
    ++i;
    // Nothing may follow the return type: ()II is refused because one character is left over.
    return type(true, ret) && i == sig.size();
}

// Declared here because FakeJvmEnv calls it before its definition further down.
std::vector<jvalue> readArgs(const std::vector<char>& kinds, va_list ap);

// Clears the whole union, so setting a narrow member such as z leaves no stray bytes in the
// others.
jvalue zero() {
    jvalue v;
    std::memset(&v, 0, sizeof v);
    return v;
}

} // namespace

// Reads a string argument; a Java null gives an empty optional, and an object that is not a string
// aborts.
std::optional<std::string> FakeCall::str(size_t index) const {
    return jvm.stringValue(static_cast<jstring>(l(index)));
}

// Reports misuse of JNI and ends the process at the call that caused it. The flush comes first
// because abort does not promise to write out buffered output.
void FakeJvm::fatal(const std::string& message) {
    std::fprintf(stderr, "fake JVM: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

// ---------------------------------------------------------------------------------------------
// The JNI functions the game uses.

struct FakeJvmEnv {
    static jint JNICALL GetVersion(JNIEnv*) { return JNI_VERSION_1_6; }

    static jclass JNICALL FindClass(JNIEnv*, const char* name) {
        J().checkNoPending("FindClass");
        FakeJvm::Class* c = name ? J().findClass(name) : nullptr;
        if (!c) {
            // A miss returns null either way; with lookupsThrow_ set it also leaves a Java
            // exception pending, which the caller must clear before its next ordinary JNI call.
            if (J().lookupsThrow_)
                J().throwNew("java/lang/NoClassDefFoundError", name ? name : "(null)");
            return nullptr;
        }
        return static_cast<jclass>(J().addLocal(c->classObject));
    }

    // The exception functions, the Delete functions and ReleaseStringUTFChars make no pending
    // check, because JNI lets native code call them to handle an exception and free what it holds.
    // The exception itself is returned as a new local reference and stays pending.
    static jthrowable JNICALL ExceptionOccurred(JNIEnv*) {
        return J().pending() ? static_cast<jthrowable>(J().addLocal(J().pending())) : nullptr;
    }
    static void JNICALL ExceptionDescribe(JNIEnv*) {
        // Taking the exception also clears it, so after a describe there is nothing pending.
        if (auto ex = J().takePending())
            std::fprintf(stderr, "fake JVM: exception %s: %s\n", ex->cls->name.c_str(), ex->message.c_str());
    }
    static void JNICALL ExceptionClear(JNIEnv*) { J().takePending(); }
    static jboolean JNICALL ExceptionCheck(JNIEnv*) { return J().pending() ? JNI_TRUE : JNI_FALSE; }

    static jobject JNICALL NewGlobalRef(JNIEnv*, jobject obj) {
        J().checkNoPending("NewGlobalRef");
        return J().newGlobalRef(obj);
    }
    static void JNICALL DeleteGlobalRef(JNIEnv*, jobject obj) { J().deleteGlobalRef(obj); }
    static void JNICALL DeleteLocalRef(JNIEnv*, jobject obj) { J().deleteLocalRef(obj); }

    static jclass JNICALL GetObjectClass(JNIEnv*, jobject obj) {
        J().checkNoPending("GetObjectClass");
        auto o = J().deref(obj, "GetObjectClass");
        if (!o)
            FakeJvm::fatal("GetObjectClass on a null reference");
        // An array made by newObjectArray reports java/lang/Object here, since that is the class
        // it is given.
        return static_cast<jclass>(J().addLocal(o->cls->classObject));
    }

    // Shared by both id lookups. classOf aborts on a bad class handle, so the null result means a
    // null or unknown name or signature, or a method of the other static kind.
    static jmethodID lookup(jclass clazz, const char* name, const char* sig, bool isStatic,
                            const char* where) {
        J().checkNoPending(where);
        FakeJvm::Class* c = J().classOf(clazz, where);
        FakeJvm::MethodRec* m = (name && sig) ? J().lookup(c, name, sig, isStatic) : nullptr;
        if (!m) {
            if (J().lookupsThrow_)
                J().throwNew("java/lang/NoSuchMethodError",
                             c->name + "." + (name ? name : "(null)") + (sig ? sig : "(null)"));
            return nullptr;
        }
        // The id is the record's own address; methodOf recognises it again through knownMethods_.
        return reinterpret_cast<jmethodID>(m);
    }
    static jmethodID JNICALL GetMethodID(JNIEnv*, jclass c, const char* n, const char* s) {
        return lookup(c, n, s, false, "GetMethodID");
    }
    static jmethodID JNICALL GetStaticMethodID(JNIEnv*, jclass c, const char* n, const char* s) {
        return lookup(c, n, s, true, "GetStaticMethodID");
    }

    // A jvalue array carries no length, so the count comes from the method's signature. A null
    // array is accepted only when there are no parameters.
    static std::vector<jvalue> argsA(FakeJvm::MethodRec* m, const jvalue* a) {
        if (m->args.empty())
            return {};
        if (!a)
            FakeJvm::fatal("null argument array for " + m->name + m->sig);
        return std::vector<jvalue>(a, a + m->args.size());
    }

    // The method is resolved first because the variadic list can be read only with its argument
    // kinds. where is passed on as the JNI function's name: invoke uses it for messages and to
    // tell static calls from instance ones.
    static jvalue callV(const char* where, jobject obj, jmethodID id, va_list ap, char kind) {
        FakeJvm::MethodRec* m = J().methodOf(id, where);
        return J().invoke(where, obj, m, readArgs(m->args, ap), kind);
    }
    static jvalue callA(const char* where, jobject obj, jmethodID id, const jvalue* a, char kind) {
        FakeJvm::MethodRec* m = J().methodOf(id, where);
        return J().invoke(where, obj, m, argsA(m, a), kind);
    }

    static jobject JNICALL NewObject(JNIEnv*, jclass c, jmethodID id, ...) {
        va_list ap;
        va_start(ap, id);
        FakeJvm::MethodRec* m = J().methodOf(id, "NewObject");
        // The arguments are copied into a vector, so the list can be closed before the constructor
        // body runs.
        auto args = readArgs(m->args, ap);
        va_end(ap);
        return J().construct("NewObject", c, m, args);
    }
    static jobject JNICALL NewObjectV(JNIEnv*, jclass c, jmethodID id, va_list ap) {
        FakeJvm::MethodRec* m = J().methodOf(id, "NewObjectV");
        return J().construct("NewObjectV", c, m, readArgs(m->args, ap));
    }
    static jobject JNICALL NewObjectA(JNIEnv*, jclass c, jmethodID id, const jvalue* a) {
        FakeJvm::MethodRec* m = J().methodOf(id, "NewObjectA");
        return J().construct("NewObjectA", c, m, argsA(m, a));
    }

    static jstring JNICALL NewStringUTF(JNIEnv*, const char* bytes) {
        J().checkNoPending("NewStringUTF");
        if (!bytes)
            return nullptr;
        auto o = J().makeObject(J().findClass("java/lang/String"));
        o->isString = true;
        // Follows modifiedUtf8_: in that mode bytes that are not modified UTF-8 abort, otherwise
        // malformed ones become U+FFFD.
        o->text = J().decodeUtf(bytes, "NewStringUTF");
        return static_cast<jstring>(J().addLocal(o));
    }
    static std::shared_ptr<FakeJvm::Object> stringOf(jstring s, const char* where) {
        auto o = J().deref(s, where);
        if (!o)
            FakeJvm::fatal(std::string(where) + " on a null string");
        if (!o->isString)
            FakeJvm::fatal(std::string(where) + " on an object of class " + o->cls->name);
        return o;
    }
    static const char* JNICALL GetStringUTFChars(JNIEnv*, jstring s, jboolean* isCopy) {
        J().checkNoPending("GetStringUTFChars");
        auto o = stringOf(s, "GetStringUTFChars");
        if (isCopy)
            *isCopy = JNI_TRUE;
        // The caller gets a private copy that stays valid until ReleaseStringUTFChars, even if the
        // string's reference is deleted first.
        return J().keepUtfChars(J().encodeUtf(o->text));
    }
    static void JNICALL ReleaseStringUTFChars(JNIEnv*, jstring, const char* chars) {
        J().releaseUtfChars(chars);
    }
    static jsize JNICALL GetStringUTFLength(JNIEnv*, jstring s) {
        J().checkNoPending("GetStringUTFLength");
        // Counts encoded bytes, not characters: a string holding just U+00E9 has length 2.
        return static_cast<jsize>(J().encodeUtf(stringOf(s, "GetStringUTFLength")->text).size());
    }

    static std::shared_ptr<FakeJvm::Object> arrayOf(jarray a, const char* where) {
        J().checkNoPending(where);
        auto o = J().deref(a, where);
        if (!o || !o->isArray)
            FakeJvm::fatal(std::string(where) + " on " + (o ? "a non-array object" : "a null reference"));
        return o;
    }
    static jsize JNICALL GetArrayLength(JNIEnv*, jarray a) {
        return static_cast<jsize>(arrayOf(a, "GetArrayLength")->items.size());
    }
    static jobject JNICALL GetObjectArrayElement(JNIEnv*, jobjectArray a, jsize index) {
        auto o = arrayOf(a, "GetObjectArrayElement");
        if (index < 0 || static_cast<size_t>(index) >= o->items.size()) {
            // A bad index leaves a pending Java exception and does not abort, unlike a null or
            // non-array reference.
            J().throwNew("java/lang/ArrayIndexOutOfBoundsException", std::to_string(index));
            return nullptr;
        }
        const auto& item = o->items[static_cast<size_t>(index)];
        // Each fetch of a non-null element makes a new local reference, so a loop over a long
        // array must delete them or it reaches the limit in addLocal.
        return item ? J().addLocal(item) : nullptr;
    }
};

namespace {

// Call<Type>Method, ...V, ...A and the static forms, for one result type.
#define ENG_FAKE_CALLS(Name, T, kind, field)                                                                 \
    T JNICALL Call##Name##Method(JNIEnv*, jobject o, jmethodID id, ...) {                                    \
        va_list ap;                                                                                          \
        va_start(ap, id);                                                                                    \
        jvalue r = FakeJvmEnv::callV("Call" #Name "Method", o, id, ap, kind);                                \
        va_end(ap);                                                                                          \
        return field;                                                                                        \
    }                                                                                                        \
    T JNICALL Call##Name##MethodV(JNIEnv*, jobject o, jmethodID id, va_list ap) {                            \
        jvalue r = FakeJvmEnv::callV("Call" #Name "MethodV", o, id, ap, kind);                               \
        return field;                                                                                        \
    }                                                                                                        \
    T JNICALL Call##Name##MethodA(JNIEnv*, jobject o, jmethodID id, const jvalue* a) {                       \
        jvalue r = FakeJvmEnv::callA("Call" #Name "MethodA", o, id, a, kind);                                \
        return field;                                                                                        \
    }                                                                                                        \
    T JNICALL CallStatic##Name##Method(JNIEnv*, jclass c, jmethodID id, ...) {                               \
        va_list ap;                                                                                          \
        va_start(ap, id);                                                                                    \
        jvalue r = FakeJvmEnv::callV("CallStatic" #Name "Method", c, id, ap, kind);                          \
        va_end(ap);                                                                                          \
        return field;                                                                                        \
    }                                                                                                        \
    T JNICALL CallStatic##Name##MethodV(JNIEnv*, jclass c, jmethodID id, va_list ap) {                       \
        jvalue r = FakeJvmEnv::callV("CallStatic" #Name "MethodV", c, id, ap, kind);                         \
        return field;                                                                                        \
    }                                                                                                        \
    T JNICALL CallStatic##Name##MethodA(JNIEnv*, jclass c, jmethodID id, const jvalue* a) {                  \
        jvalue r = FakeJvmEnv::callA("CallStatic" #Name "MethodA", c, id, a, kind);                          \
        return field;                                                                                        \
    }

// Each line makes six functions for one result type. The letter must match the method's declared
// return kind, which invoke checks, and the last argument picks the union member to return. For
// Void that is a cast, so the same return statement compiles. Result types not listed here, such
// as Byte, and the Nonvirtual calls keep their traps.
ENG_FAKE_CALLS(Object, jobject, 'L', r.l)
ENG_FAKE_CALLS(Boolean, jboolean, 'Z', r.z)
ENG_FAKE_CALLS(Int, jint, 'I', r.i)
ENG_FAKE_CALLS(Long, jlong, 'J', r.j)
ENG_FAKE_CALLS(Float, jfloat, 'F', r.f)
ENG_FAKE_CALLS(Double, jdouble, 'D', r.d)
ENG_FAKE_CALLS(Void, void, 'V', (void)r)
#undef ENG_FAKE_CALLS

} // namespace

struct FakeJvmVm {
    static bool versionKnown(jint v) {
        return v == JNI_VERSION_1_1 || v == JNI_VERSION_1_2 || v == JNI_VERSION_1_4 || v == JNI_VERSION_1_6 ||
               v == JNI_VERSION_1_8;
    }
    static jint JNICALL GetEnv(JavaVM*, void** penv, jint version) {
        if (!penv)
            return JNI_ERR;
        *penv = nullptr;
        // The version is checked before the thread, so a bad version is reported even on a
        // detached thread. The env pointer stays null on either failure.
        if (!versionKnown(version))
            return JNI_EVERSION;
        if (!J().attached())
            return JNI_EDETACHED;
        *penv = J().env();
        return JNI_OK;
    }
    static jint JNICALL AttachCurrentThread(JavaVM*, void** penv, void*) {
        // Attaching a thread twice is allowed and returns the env again.
        J().attach();
        if (penv)
            *penv = J().env();
        return JNI_OK;
    }
    static jint JNICALL DetachCurrentThread(JavaVM*) {
        // Succeeds on a thread that is not attached too, where detach finds nothing to remove.
        J().detach();
        return JNI_OK;
    }
};

namespace {

std::vector<jvalue> readArgs(const std::vector<char>& kinds, va_list ap) {
    std::vector<jvalue> out;
    out.reserve(kinds.size());
    for (char k : kinds) {
        jvalue v = zero();
        // Variadic arguments arrive promoted: boolean, byte, char and short as int, and float as
        // double. Each must be read with its promoted type and narrowed, or the following
        // arguments could be read from the wrong place.
        switch (k) {
        case 'Z':
            v.z = static_cast<jboolean>(va_arg(ap, int));
            break;
        case 'B':
            v.b = static_cast<jbyte>(va_arg(ap, int));
            break;
        case 'C':
            v.c = static_cast<jchar>(va_arg(ap, int));
            break;
        case 'S':
            v.s = static_cast<jshort>(va_arg(ap, int));
            break;
        case 'I':
            v.i = va_arg(ap, jint);
            break;
        case 'J':
            v.j = va_arg(ap, jlong);
            break;
        case 'F':
            v.f = static_cast<jfloat>(va_arg(ap, double));
            break;
        case 'D':
            v.d = va_arg(ap, double);
            break;
        // L, the one letter left, covers objects, strings, classes and arrays.
        default:
            v.l = va_arg(ap, jobject);
            break;
        }
        out.push_back(v);
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------

FakeJvm& FakeJvm::instance() {
    static FakeJvm* jvm = new FakeJvm(); // never destroyed: native code may hold its tables to the end
    return *jvm;
}

FakeJvm::FakeJvm() {
    // Traps go in first and the implemented functions overwrite their slots, so a slot left alone
    // ends the process with its own name when called.
    const auto traps = trapTable(std::make_index_sequence<kSlots>());
    std::memcpy(static_cast<void*>(&table_), traps.data(), sizeof table_);
    // The JNI table defines its first four entries as null, so their traps are taken out again.
    table_.reserved0 = table_.reserved1 = table_.reserved2 = table_.reserved3 = nullptr;
    table_.GetVersion = &FakeJvmEnv::GetVersion;
    table_.FindClass = &FakeJvmEnv::FindClass;
    table_.ExceptionOccurred = &FakeJvmEnv::ExceptionOccurred;
    table_.ExceptionDescribe = &FakeJvmEnv::ExceptionDescribe;
    table_.ExceptionClear = &FakeJvmEnv::ExceptionClear;
    table_.ExceptionCheck = &FakeJvmEnv::ExceptionCheck;
    table_.NewGlobalRef = &FakeJvmEnv::NewGlobalRef;
    table_.DeleteGlobalRef = &FakeJvmEnv::DeleteGlobalRef;
    table_.DeleteLocalRef = &FakeJvmEnv::DeleteLocalRef;
    table_.GetObjectClass = &FakeJvmEnv::GetObjectClass;
    table_.GetMethodID = &FakeJvmEnv::GetMethodID;
    table_.GetStaticMethodID = &FakeJvmEnv::GetStaticMethodID;
    table_.NewObject = &FakeJvmEnv::NewObject;
    table_.NewObjectV = &FakeJvmEnv::NewObjectV;
    table_.NewObjectA = &FakeJvmEnv::NewObjectA;
    table_.NewStringUTF = &FakeJvmEnv::NewStringUTF;
    table_.GetStringUTFChars = &FakeJvmEnv::GetStringUTFChars;
    table_.ReleaseStringUTFChars = &FakeJvmEnv::ReleaseStringUTFChars;
    table_.GetStringUTFLength = &FakeJvmEnv::GetStringUTFLength;
    table_.GetArrayLength = &FakeJvmEnv::GetArrayLength;
    table_.GetObjectArrayElement = &FakeJvmEnv::GetObjectArrayElement;
#define ENG_FAKE_SET(Name)                                                                                   \
    table_.Call##Name##Method = &Call##Name##Method;                                                         \
    table_.Call##Name##MethodV = &Call##Name##MethodV;                                                       \
    table_.Call##Name##MethodA = &Call##Name##MethodA;                                                       \
    table_.CallStatic##Name##Method = &CallStatic##Name##Method;                                             \
    table_.CallStatic##Name##MethodV = &CallStatic##Name##MethodV;                                           \
    table_.CallStatic##Name##MethodA = &CallStatic##Name##MethodA;
    // Points the six slots of each type at the functions made by ENG_FAKE_CALLS. The two lists go
    // together: a type named just here does not compile, and one named just there leaves its slots
    // trapping.
    ENG_FAKE_SET(Object)
    ENG_FAKE_SET(Boolean)
    ENG_FAKE_SET(Int)
    ENG_FAKE_SET(Long)
    ENG_FAKE_SET(Float)
    ENG_FAKE_SET(Double)
    ENG_FAKE_SET(Void)
#undef ENG_FAKE_SET
    env_.functions = &table_;

    invoke_.reserved0 = invoke_.reserved1 = invoke_.reserved2 = nullptr;
    invoke_.DestroyJavaVM = &destroyJavaVMTrap;
    invoke_.AttachCurrentThread = &FakeJvmVm::AttachCurrentThread;
    invoke_.DetachCurrentThread = &FakeJvmVm::DetachCurrentThread;
    invoke_.GetEnv = &FakeJvmVm::GetEnv;
    invoke_.AttachCurrentThreadAsDaemon = &attachDaemonTrap;
    vm_.functions = &invoke_;

    // Gives a new VM the same state as a reset one, including the basic java/lang classes.
    clear();
}

void FakeJvm::reset() {
    instance().clear();
}

// Forgets everything defined or referenced so far. Handles are numbered from the start again and
// method records are freed, so native code must fetch its class references and method ids anew
// after a reset.
void FakeJvm::clear() {
    if (!utfChars_.empty())
        utfChars_.clear();
    pending_.reset();
    slots_.clear();
    freeSlots_.clear();
    // The base frame, which takes local references made outside a method call and is never popped.
    frames_.assign(1, {});
    liveLocals_ = 0;
    liveGlobals_ = 0;
    classes_.clear();
    removedClasses_.clear();
    knownMethods_.clear();
    modifiedUtf8_ = false;
    lookupsThrow_ = false;
    // Only the thread that runs the reset counts as attached; other threads must attach again.
    attachedThreads_.assign(1, static_cast<unsigned long>(pthread_self()));
    // java/lang/Object has no parent, so a walk up from these built-in classes ends there.
    for (const char* name :
         {"java/lang/Object", "java/lang/Class", "java/lang/String", "java/lang/Throwable"})
        defineClass(name, std::strcmp(name, "java/lang/Object") == 0 ? "" : "java/lang/Object");
    defineClass("java/lang/Exception", "java/lang/Throwable");
    defineClass("java/lang/RuntimeException", "java/lang/Exception");
    defineClass("java/lang/Error", "java/lang/Throwable");
    defineClass("java/lang/NoClassDefFoundError", "java/lang/Error");
    defineClass("java/lang/NoSuchMethodError", "java/lang/Error");
    defineClass("java/lang/ArrayIndexOutOfBoundsException", "java/lang/RuntimeException");
}

// --- classes and methods ----------------------------------------------------------------------

void FakeJvm::defineClass(const std::string& name, const std::string& superName) {
    // The first definition of a name stands; a repeated one is ignored, even with another parent.
    // Whether the parent exists is not checked.
    if (classes_.count(name))
        return;
    auto c = std::make_unique<Class>();
    c->name = name;
    c->superName = superName;
    c->classObject = std::make_shared<Object>();
    c->classObject->classValue = c.get();
    Class* classClass = findClass("java/lang/Class");
    // Until java/lang/Class is registered there is no class to point to, so a class object made
    // that early uses its own class.
    c->classObject->cls = classClass ? classClass : c.get();
    classes_[name] = std::move(c);
}

void FakeJvm::removeClass(const std::string& name) {
    auto it = classes_.find(name);
    if (it == classes_.end())
        return;
    // Kept because existing objects, class handles and method ids still point at it; only lookups
    // by name stop finding it.
    removedClasses_.push_back(std::move(it->second));
    classes_.erase(it);
}

bool FakeJvm::hasClass(const std::string& name) const {
    return classes_.count(name) != 0;
}

FakeJvm::Class* FakeJvm::findClass(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

void FakeJvm::defineMethodImpl(const std::string& cls, const std::string& name, const std::string& sig,
                               Method fn, bool isStatic) {
    Class* c = findClass(cls);
    if (!c)
        fatal("method " + name + " defined on unknown class " + cls);
    auto m = std::make_unique<MethodRec>();
    // The signature is parsed once here; the resulting kinds drive how each call reads its
    // arguments and which Call function fits it.
    if (!parseSignature(sig, m->args, m->ret))
        fatal("malformed signature " + sig + " for " + cls + "." + name);
    if (name == "<init>" && (isStatic || m->ret != 'V'))
        fatal("a constructor is an instance method returning V: " + cls);
    // The static flag is not compared: a new static method replaces an instance one with the same
    // name and signature, and the other way round.
    for (auto& old : c->methods)
        if (old->name == name && old->sig == sig && !old->removed)
            old->removed = true; // replaced
    m->owner = c;
    m->name = name;
    m->sig = sig;
    m->isStatic = isStatic;
    m->fn = std::move(fn);
    // The pointer is noted before the move empties m. The record itself does not move, so the
    // address remains valid as an id.
    knownMethods_.insert(m.get());
    c->methods.push_back(std::move(m));
}

void FakeJvm::defineStaticMethod(const std::string& cls, const std::string& name, const std::string& sig,
                                 Method fn) {
    defineMethodImpl(cls, name, sig, std::move(fn), true);
}

void FakeJvm::defineMethod(const std::string& cls, const std::string& name, const std::string& sig,
                           Method fn) {
    defineMethodImpl(cls, name, sig, std::move(fn), false);
}

void FakeJvm::removeMethod(const std::string& cls, const std::string& name, const std::string& sig) {
    // A class or method that does not exist is ignored. Ids already handed out keep working, as
    // for a replaced method.
    if (Class* c = findClass(cls))
        for (auto& m : c->methods)
            if (m->name == name && m->sig == sig)
                m->removed = true;
}

// Walks from the class to its parents and returns the first live match, so a subclass's method
// hides the parent's. For java/lang/RuntimeException the order is RuntimeException, Exception,
// Throwable, Object. The static flag must match, so asking for an instance method as static gives
// null.
FakeJvm::MethodRec* FakeJvm::lookup(Class* cls, const std::string& name, const std::string& sig,
                                    bool isStatic) {
    // Static methods are found on the class itself or its superclasses, as are instance methods;
    // constructors only on the class itself.
    for (Class* c = cls; c; c = c->superName.empty() ? nullptr : findClass(c->superName)) {
        for (auto& m : c->methods)
            if (!m->removed && m->isStatic == isStatic && m->name == name && m->sig == sig)
                return m.get();
        if (name == "<init>")
            break;
    }
    return nullptr;
}

FakeJvm::MethodRec* FakeJvm::methodOf(jmethodID id, const char* where) {
    auto* m = reinterpret_cast<MethodRec*>(id);
    // The id is compared with the known addresses before it is dereferenced, so a made-up value
    // aborts with a message rather than reading stray memory.
    if (!m || !knownMethods_.count(m))
        fatal(std::string(where) + ": invalid method id");
    return m;
}

FakeJvm::Class* FakeJvm::classOf(jobject clazz, const char* where) {
    auto o = deref(clazz, where);
    // An ordinary object has no classValue, which tells it from a class object.
    if (!o || !o->classValue)
        fatal(std::string(where) + ": " + (o ? "not a class object" : "null class"));
    return o->classValue;
}

// Names are compared as well as pointers, so an object of a removed class still matches a class
// defined later under the same name.
bool FakeJvm::isSubclass(Class* c, Class* of) const {
    for (; c; c = c->superName.empty() ? nullptr : findClass(c->superName))
        if (c == of || c->name == of->name)
            return true;
    return false;
}

// --- calls ----------------------------------------------------------------------------------------

void FakeJvm::checkNoPending(const char* where) const {
    if (pending_)
        fatal(std::string(where) + " called with an exception pending (" + pending_->cls->name + ": " +
              pending_->message + ")");
}

// Checks the call against the method, runs it in a local frame of its own, and moves an object
// result into the caller's frame. Mismatches that a real VM may let pass, such as a result type or
// static kind that differs, abort here.
jvalue FakeJvm::invoke(const char* where, jobject target, MethodRec* m, const std::vector<jvalue>& args,
                       char kind) {
    checkNoPending(where);
    // The JNI function's name decides: the ten letters CallStatic at its start mean a static call,
    // so callers must pass the exact name.
    const bool staticCall = std::strncmp(where, "CallStatic", 10) == 0;
    const std::string what = m->owner->name + "." + m->name + m->sig;
    if (m->isStatic != staticCall)
        fatal(std::string(where) + " with the id of " + (m->isStatic ? "static " : "instance ") + "method " +
              what);
    if (m->name == "<init>")
        fatal(std::string(where) + " on a constructor: " + what);
    // Strings, arrays and other references all count as L, so CallObjectMethod fits methods that
    // return them.
    if (m->ret != kind)
        fatal(std::string(where) + " on " + what + ", which returns " + m->ret);
    if (staticCall) {
        // The class may be a subclass of the one that defines the method, matching how lookup
        // searches the parents.
        if (!isSubclass(classOf(target, where), m->owner))
            fatal(std::string(where) + ": class does not hold " + what);
    } else {
        auto o = deref(target, where);
        if (!o)
            fatal(std::string(where) + " on a null object: " + what);
        if (!isSubclass(o->cls, m->owner))
            fatal(std::string(where) + ": object of class " + o->cls->name + " for " + what);
    }
    // References the method body creates land in this frame and are freed by popFrame, as a native
    // method's locals are when it returns.
    frames_.emplace_back();
    FakeCall call{*this, &env_, staticCall ? nullptr : target, args};
    jvalue r = m->fn ? m->fn(call) : zero();
    std::shared_ptr<Object> result;
    // The object is fetched before the frame goes, because popFrame frees a handle the body
    // created. The shared pointer keeps the object alive until addLocal gives it a new handle in
    // the caller's frame.
    if (kind == 'L' && r.l && !pending_)
        result = deref(r.l, where);
    popFrame();
    // An exception discards the result; the caller gets zero and has to check for the exception.
    if (pending_)
        return zero();
    if (kind == 'L')
        r.l = result ? addLocal(result) : nullptr;
    return r;
}

jobject FakeJvm::construct(const char* where, jclass clazz, MethodRec* m, const std::vector<jvalue>& args) {
    checkNoPending(where);
    Class* c = classOf(clazz, where);
    // The constructor must belong to this very class, since constructors are not inherited.
    if (m->name != "<init>" || m->owner != c)
        fatal(std::string(where) + ": " + m->owner->name + "." + m->name + " is not a constructor of " +
              c->name);
    auto obj = makeObject(c);
    frames_.emplace_back();
    // The body sees the object through a handle in its own frame. That handle is freed with the
    // frame, so the caller is given another one afterwards, or null if the body threw.
    const jobject self = addLocal(obj);
    FakeCall call{*this, &env_, self, args};
    if (m->fn)
        m->fn(call);
    popFrame();
    return pending_ ? nullptr : addLocal(obj);
}

// --- objects --------------------------------------------------------------------------------------

std::shared_ptr<FakeJvm::Object> FakeJvm::makeObject(Class* cls) {
    auto o = std::make_shared<Object>();
    o->cls = cls;
    return o;
}

// Makes an object without running a constructor; the record given becomes its native state.
jobject FakeJvm::newObject(const std::string& cls, std::any nativeRecord) {
    Class* c = findClass(cls);
    if (!c)
        fatal("newObject of unknown class " + cls);
    auto o = makeObject(c);
    o->native = std::move(nativeRecord);
    return addLocal(o);
}

// Decodes as standard UTF-8 whatever the mode, so a four-byte sequence becomes a surrogate pair
// and malformed bytes become U+FFFD. The mode is put back for native calls.
jstring FakeJvm::newString(const std::string& utf8) {
    const bool strict = modifiedUtf8_;
    modifiedUtf8_ = false; // the Java side holds real text
    auto o = makeObject(findClass("java/lang/String"));
    o->isString = true;
    o->text = decodeUtf(utf8.c_str(), "newString");
    modifiedUtf8_ = strict;
    return static_cast<jstring>(addLocal(o));
}

jobjectArray FakeJvm::newObjectArray(const std::string& elementClass, const std::vector<jobject>& items) {
    // The element class is only checked to exist; it is not stored, and elements are not compared
    // with it.
    if (!findClass(elementClass))
        fatal("array of unknown class " + elementClass);
    auto o = makeObject(findClass("java/lang/Object"));
    o->isArray = true;
    for (jobject item : items)
        o->items.push_back(deref(item, "newObjectArray"));
    return static_cast<jobjectArray>(addLocal(o));
}

void FakeJvm::setNative(jobject obj, std::any record) {
    auto o = deref(obj, "setNative");
    if (!o)
        fatal("setNative on a null reference");
    o->native = std::move(record);
}

// The pointer leads into the object, so it is good only while a reference keeps that object alive.
// A null reference and an object without a record both give null.
std::any* FakeJvm::nativeSlot(jobject obj) {
    auto o = deref(obj, "native");
    return o && o->native.has_value() ? &o->native : nullptr;
}

std::optional<std::string> FakeJvm::stringValue(jstring s) {
    auto o = deref(s, "stringValue");
    if (!o)
        return std::nullopt;
    if (!o->isString)
        fatal("stringValue of an object of class " + o->cls->name);
    // The mode is switched off for the encoding, so the result is standard UTF-8 and a surrogate
    // pair comes out as four bytes.
    const bool strict = modifiedUtf8_;
    modifiedUtf8_ = false;
    std::string out = encodeUtf(o->text);
    modifiedUtf8_ = strict;
    return out;
}

std::string FakeJvm::className(jobject obj) {
    auto o = deref(obj, "className");
    return o ? o->cls->name : std::string();
}

void FakeJvm::throwNew(const std::string& cls, const std::string& message) {
    // An unknown exception class is defined on the spot as a RuntimeException. A new throw
    // replaces an exception already pending.
    if (!findClass(cls))
        defineClass(cls, "java/lang/RuntimeException");
    auto ex = makeObject(findClass(cls));
    ex->message = message;
    pending_ = ex;
}

std::string FakeJvm::pendingExceptionClass() const {
    return pending_ ? pending_->cls->name : std::string();
}

std::string FakeJvm::pendingExceptionMessage() const {
    return pending_ ? pending_->message : std::string();
}

// --- references ---------------------------------------------------------------------------------

namespace {
constexpr size_t kReuseAfter = 4096; // freed handles wait this long, so that stale uses are caught
}

// Turns a handle into its object. Null passes through; other handles must be a multiple of 16
// whose slot is in use. Handle 48 is slot 48 / 16 - 1 = 2.
std::shared_ptr<FakeJvm::Object> FakeJvm::deref(jobject handle, const char* where) {
    if (!handle)
        return nullptr;
    const auto raw = reinterpret_cast<uintptr_t>(handle);
    // Below 16 the subtraction wraps to a huge index, which the test rejects before the table is
    // read.
    const size_t index = raw / 16 - 1;
    if (raw % 16 != 0 || raw < 16 || index >= slots_.size() || slots_[index].kind == 0)
        fatal(std::string(where) + ": invalid or deleted reference");
    return slots_[index].obj;
}

static jobject handleOf(size_t index) {
    // Index 0 becomes 16, so no slot shares its handle with null.
    const uintptr_t raw = (index + 1) * 16; // handles are table indices, never addresses
    return reinterpret_cast<jobject>(raw);  // NOLINT(performance-no-int-to-ptr)
}

// Kinds are 0 for free, 1 for local and 2 for global. New slots are appended until more than
// kReuseAfter freed ones wait; then the one freed longest ago is reused, so a recently deleted
// handle keeps aborting in deref.
size_t FakeJvm::allocSlot(std::shared_ptr<Object> obj, int kind) {
    size_t index;
    if (freeSlots_.size() > kReuseAfter) {
        index = freeSlots_.front();
        freeSlots_.pop_front();
    } else {
        index = slots_.size();
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.obj = std::move(obj);
    s.kind = kind;
    // Tells one use of a slot from the next, so a frame does not free a slot that was deleted and
    // later given to another reference.
    ++s.generation;
    return index;
}

void FakeJvm::freeSlot(size_t index) {
    Slot& s = slots_[index];
    if (s.kind == 1)
        --liveLocals_;
    else if (s.kind == 2)
        --liveGlobals_;
    // Dropping this pointer destroys the object if nothing else holds it. The index goes to the
    // back of the queue, behind those freed earlier.
    s.obj.reset();
    s.kind = 0;
    freeSlots_.push_back(index);
}

jobject FakeJvm::addLocal(std::shared_ptr<Object> obj) {
    if (!obj)
        return nullptr;
    // The limit counts live references in all frames together, so a loop that never deletes its
    // locals aborts here.
    if (liveLocals_ >= kMaxLocalRefs)
        fatal("local reference table overflow (" + std::to_string(kMaxLocalRefs) + " entries)");
    const size_t index = allocSlot(std::move(obj), 1);
    frames_.back().push_back({index, slots_[index].generation});
    ++liveLocals_;
    return handleOf(index);
}

jobject FakeJvm::newGlobalRef(jobject obj) {
    auto o = deref(obj, "NewGlobalRef");
    if (!o)
        return nullptr;
    // Not entered in a frame, so it lasts until DeleteGlobalRef or a reset.
    const size_t index = allocSlot(std::move(o), 2);
    ++liveGlobals_;
    return handleOf(index);
}

void FakeJvm::deleteLocalRef(jobject obj) {
    if (!obj)
        return;
    // Called for its check alone: a handle whose slot is free aborts here.
    deref(obj, "DeleteLocalRef");
    const size_t index = reinterpret_cast<uintptr_t>(obj) / 16 - 1;
    if (slots_[index].kind != 1)
        fatal("DeleteLocalRef on a global reference");
    // The frame still lists this slot; popFrame skips it because the kind or the generation no
    // longer fits.
    freeSlot(index);
}

void FakeJvm::deleteGlobalRef(jobject obj) {
    if (!obj)
        return;
    deref(obj, "DeleteGlobalRef");
    const size_t index = reinterpret_cast<uintptr_t>(obj) / 16 - 1;
    if (slots_[index].kind != 2)
        fatal("DeleteGlobalRef on a local reference");
    freeSlot(index);
}

void FakeJvm::popFrame() {
    // The base frame must stay, so a pop without a matching push aborts.
    if (frames_.size() <= 1)
        fatal("local frame underflow");
    for (const auto& [index, generation] : frames_.back())
        if (slots_[index].kind == 1 && slots_[index].generation == generation)
            freeSlot(index);
    frames_.pop_back();
}

// Frees the local references made during its lifetime when it goes out of scope. It pops whatever
// frame is on top, so frames must end in the reverse order of their creation.
FakeJvm::LocalFrame::LocalFrame(FakeJvm& jvm) : jvm_(jvm) {
    jvm_.frames_.emplace_back();
}

FakeJvm::LocalFrame::~LocalFrame() {
    jvm_.popFrame();
}

// --- strings --------------------------------------------------------------------------------------

std::u16string FakeJvm::decodeUtf(const char* bytes, const char* where) const {
    std::u16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    // The terminating zero is not a continuation byte, so the tests on p[1], p[2] and p[3] stop at
    // the end of the text and do not read past it.
    auto cont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (*p) {
        const unsigned char c = *p;
        if (c < 0x80) {
            out += static_cast<char16_t>(c);
            ++p;
        } else if ((c & 0xE0) == 0xC0 && cont(p[1])) {
            const char16_t v = static_cast<char16_t>(((c & 0x1F) << 6) | (p[1] & 0x3F));
            const bool nul = c == 0xC0 && p[1] == 0x80;
            // Lead bytes C0 and C1 could only encode values below 0x80. The one exception is C0
            // 80, which is how modified UTF-8 writes a zero character. A valid pair such as C3 A9
            // gives 0xE9.
            if (c < 0xC2 && !(modifiedUtf8_ && nul)) {
                if (modifiedUtf8_)
                    fatal(std::string(where) + ": input is not modified UTF-8 (overlong form)");
                out += u'\uFFFD';
            } else {
                out += v;
            }
            p += 2;
        } else if ((c & 0xF0) == 0xE0 && cont(p[1]) && cont(p[2])) {
            const char16_t v =
                static_cast<char16_t>(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            // Values below 0x800 fit in two bytes and are overlong here. Standard UTF-8 also bars
            // surrogates. E2 82 AC passes in both modes and gives 0x20AC.
            if (v < 0x800 || (!modifiedUtf8_ && v >= 0xD800 && v <= 0xDFFF)) {
                if (modifiedUtf8_)
                    fatal(std::string(where) + ": input is not modified UTF-8 (overlong form)");
                out += u'\uFFFD';
            } else {
                out += v; // surrogates are how modified UTF-8 carries characters above U+FFFF
            }
            p += 3;
        } else if (!modifiedUtf8_ && (c & 0xF8) == 0xF0 && cont(p[1]) && cont(p[2]) && cont(p[3])) {
            const unsigned long cp =
                ((c & 0x07UL) << 18) | ((p[1] & 0x3FUL) << 12) | ((p[2] & 0x3FUL) << 6) | (p[3] & 0x3FUL);
            if (cp < 0x10000 || cp > 0x10FFFF) {
                out += u'\uFFFD';
            } else {
                // A character above U+FFFF takes two units: F0 9F 98 80 is 0x1F600, less 0x10000
                // is 0xF600, whose upper ten bits give D83D and lower ten DE00.
                out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            }
            p += 4;
        } else {
            if (modifiedUtf8_)
                fatal(std::string(where) + ": input is not modified UTF-8" +
                      ((c & 0xF8) == 0xF0 ? " (4-byte sequence)" : ""));
            // One U+FFFD stands for the bad byte and the continuation bytes after it: 80 80 41
            // gives U+FFFD and then A.
            out += u'\uFFFD';
            ++p;
            while (*p && cont(*p))
                ++p;
        }
    }
    return out;
}

std::string FakeJvm::encodeUtf(const std::u16string& text) const {
    std::string out;
    auto put3 = [&out](unsigned v) {
        out += static_cast<char>(0xE0 | (v >> 12));
        out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (v & 0x3F));
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned v = text[i];
        // Keeps the result free of zero bytes, so it can be read as a C string to its end.
        if (v == 0 && modifiedUtf8_) {
            out += "\xC0\x80";
        } else if (v < 0x80) {
            out += static_cast<char>(v);
        } else if (v < 0x800) {
            out += static_cast<char>(0xC0 | (v >> 6));
            out += static_cast<char>(0x80 | (v & 0x3F));
        } else if (v >= 0xD800 && v <= 0xDFFF && !modifiedUtf8_) {
            // A high half followed by a low half is joined: D83D DE00 gives 0x1F600, written F0 9F
            // 98 80. In modified mode this branch is skipped and each half is written as three
            // bytes, ED A0 BD ED B8 80.
            if (v <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                const unsigned long cp = 0x10000 + ((v - 0xD800UL) << 10) + (text[i + 1] - 0xDC00UL);
                out += static_cast<char>(0xF0 | (cp >> 18));
                out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (cp & 0x3F));
                ++i;
            } else {
                // A half without its partner has no standard UTF-8 form.
                put3(0xFFFD);
            }
        } else {
            put3(v);
        }
    }
    return out;
}

const char* FakeJvm::keepUtfChars(std::string text) {
    // The string lives on the heap because a short one may keep its characters inside itself;
    // moving the holder into the map leaves the pointer valid.
    auto holder = std::make_unique<std::string>(std::move(text));
    const char* p = holder->c_str();
    utfChars_[p] = std::move(holder);
    return p;
}

// The pointer is the key, so it has to be the very one GetStringUTFChars returned. Erasing the
// entry frees the copy.
void FakeJvm::releaseUtfChars(const char* chars) {
    auto it = utfChars_.find(chars);
    if (it == utfChars_.end())
        fatal("ReleaseStringUTFChars with a pointer GetStringUTFChars did not give");
    utfChars_.erase(it);
}

// --- threads ------------------------------------------------------------------------------------

bool FakeJvm::attached() const {
    const auto self = static_cast<unsigned long>(pthread_self());
    for (unsigned long t : attachedThreads_)
        if (t == self)
            return true;
    return false;
}

void FakeJvm::attach() {
    // A thread is listed once however often it attaches, so a single detach is enough.
    if (!attached())
        attachedThreads_.push_back(static_cast<unsigned long>(pthread_self()));
}

void FakeJvm::detach() {
    const auto self = static_cast<unsigned long>(pthread_self());
    for (auto it = attachedThreads_.begin(); it != attachedThreads_.end(); ++it)
        if (*it == self) {
            attachedThreads_.erase(it);
            return;
        }
}

void* FakeJvm::findNative(const std::string& symbol) {
    // Searches the libraries in the process's global scope; a symbol that is not exported or not
    // found gives null.
    return dlsym(RTLD_DEFAULT, symbol.c_str());
}

} // namespace eng
