/*
 * Checks that FakeJvm behaves like a Java VM towards native code, and that JniHelper works on top
 * of it. The fixture registers a small class whose methods are C++ lambdas; the tests look them up
 * through JniHelper or the raw JNIEnv, call them and inspect the results. Local references are
 * counted by the VM, so tests delete the ones they receive and then expect a count of zero. A
 * pending exception has to be cleared before most further calls, as the misuse test shows by
 * expecting an abort.
 */
#include "eng/jni/FakeJvm.h"
#include "eng/jni/JniHelper.h"

#include <gtest/gtest.h>
#include <thread>

using eng::FakeCall;
using eng::FakeJvm;
using eng::JniHelper;
using eng::JniMethodInfo;

namespace {

const char* kCls = "jp/example/Probe";

// A small Java class of our own: static methods with every argument kind, a counter object.
struct Probe : ::testing::Test {
    // One VM serves the whole process, so classes, references and modes set by one test would
    // reach the next without the reset in SetUp.
    FakeJvm& jvm = FakeJvm::instance();
    JNIEnv* env = nullptr;
    std::vector<std::string> log;

    // The order matters: the reset comes before the definitions, and the helper needs the VM
    // before it can hand out an environment.
    void SetUp() override {
        FakeJvm::reset();
        JniHelper::setJavaVM(jvm.vm());
        env = JniHelper::getEnv();
        ASSERT_EQ(env, jvm.env());
        jvm.defineClass(kCls);
        // The signature fixes the index and type of each argument: Z is 0, B 1, C 2, S 3, I 4, J
        // 5, F 6, D 7, the string 8 and the int array 9. The lambda captures this fixture, so it
        // may run only while the fixture lives.
        jvm.defineStaticMethod(
            kCls, "all", "(ZBCSIJFDLjava/lang/String;[I)Ljava/lang/String;", [this](FakeCall& c) {
                char buf[256];
                // Null references are printed as words, so a test can tell a null string from an
                // empty one.
                std::snprintf(buf, sizeof buf, "%d %d %d %d %d %lld %.2f %.3f %s %s", c.z(0), c.args[1].b,
                              c.args[2].c, c.args[3].s, c.i(4), static_cast<long long>(c.j(5)),
                              static_cast<double>(c.f(6)), c.d(7), c.str(8).value_or("<null>").c_str(),
                              c.l(9) ? "arr" : "noarr");
                log.push_back(buf);
                jvalue r{};
                r.l = c.jvm.newString(buf);
                return r;
            });
        jvm.defineStaticMethod(kCls, "big", "()J", [](FakeCall&) {
            jvalue r{};
            // This is 2^32 + 5, which doesn't fit in 32 bits, so a result cut short on the way
            // would show up as 5.
            r.j = 0x100000005LL;
            return r;
        });
        jvm.defineStaticMethod(kCls, "echo", "(Ljava/lang/String;)Ljava/lang/String;", [](FakeCall& c) {
            jvalue r{};
            r.l = c.l(0);
            return r;
        });
        jvm.defineStaticMethod(kCls, "boom", "()V", [](FakeCall& c) {
            // The exception is only marked as pending and the lambda still returns normally, with
            // an empty value because the method is void.
            c.jvm.throwNew("java/lang/IllegalStateException", "no");
            return jvalue{};
        });
        jvm.defineMethod(kCls, "<init>", "(I)V", [](FakeCall& c) {
            // The counter lives in a shared_ptr attached to the Java object. The add method must
            // ask for exactly this type to find it again.
            c.jvm.setNative(c.self, std::make_shared<int>(c.i(0)));
            return jvalue{};
        });
        jvm.defineMethod(kCls, "add", "(I)I", [](FakeCall& c) {
            // The first dereference yields the shared_ptr and the second its int. Holding a
            // reference makes the sum persist between calls.
            int& v = **c.jvm.native<std::shared_ptr<int>>(c.self);
            v += c.i(0);
            jvalue r{};
            r.i = v;
            return r;
        });
    }
};

// Constructed objects carry their C++ record from the start.
jobject makeCounter(JNIEnv* env, int start) {
    jclass cls = env->FindClass(kCls);
    jmethodID ctor = env->GetMethodID(cls, "<init>", "(I)V");
    jobject o = env->NewObject(cls, ctor, start);
    // Only the object's reference goes back to the caller, who has to delete it.
    env->DeleteLocalRef(cls);
    return o;
}

} // namespace

TEST_F(Probe, LookupBySignatureAndMissingClassOrMethod) {
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kCls, "big", "()J"));
    EXPECT_EQ(info.env, env);
    // A successful lookup leaves a local reference to the class in classID, and the caller has to
    // release it.
    env->DeleteLocalRef(info.classID);
    struct Case {
        const char* cls;
        const char* name;
        const char* sig;
        bool isStatic;
    } missing[] = {{"jp/example/Nope", "big", "()J", true},
                   {kCls, "big", "()I", true},  // same name, other signature
                   {kCls, "add", "(I)I", true}, // an instance method looked up as static
                   {kCls, "big", "()J", false}, // and the other way round
                   {kCls, "nothing", "()V", false}};
    // Both lookup modes must look the same through the helper: it returns false and leaves no
    // exception pending, whether the VM just returns null or also throws.
    for (bool vmThrows : {false, true}) {
        jvm.setLookupsThrow(vmThrows);
        for (const auto& c : missing) {
            JniMethodInfo none;
            const bool found = c.isStatic ? JniHelper::getStaticMethodInfo(none, c.cls, c.name, c.sig)
                                          : JniHelper::getMethodInfo(none, c.cls, c.name, c.sig);
            EXPECT_FALSE(found) << c.name << c.sig;
            EXPECT_FALSE(env->ExceptionCheck()) << c.name << c.sig;
        }
    }
    // In four of the five cases the class exists and only the method is missing, so the class
    // reference taken on the way must have been released too.
    EXPECT_EQ(jvm.localRefCount(), 0);

    // The raw lookups leave nothing pending, unless asked to behave as a VM does.
    jvm.setLookupsThrow(false);
    EXPECT_EQ(env->FindClass("jp/example/Nope"), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
    jclass probe = env->FindClass(kCls);
    EXPECT_EQ(env->GetMethodID(probe, "add", "(J)I"), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(probe);
    jvm.setLookupsThrow(true);
    EXPECT_EQ(env->FindClass("jp/example/Nope"), nullptr);
    EXPECT_EQ(jvm.pendingExceptionClass(), "java/lang/NoClassDefFoundError");
    // This returns a new local reference that outlives ExceptionClear, so it needs its own delete.
    jthrowable ex = env->ExceptionOccurred();
    EXPECT_NE(ex, nullptr);
    env->ExceptionClear();
    env->DeleteLocalRef(ex);
    jclass cls = env->FindClass(kCls);
    EXPECT_EQ(env->GetStaticMethodID(cls, "big", "(I)J"), nullptr);
    EXPECT_EQ(jvm.pendingExceptionClass(), "java/lang/NoSuchMethodError");
    // Without this the next lookup would run with an exception pending.
    env->ExceptionClear();
    // A removed method or class is missing from then on.
    jvm.removeMethod(kCls, "big", "()J");
    EXPECT_EQ(env->GetStaticMethodID(cls, "big", "()J"), nullptr);
    env->ExceptionClear();
    // The reference in cls stays countable after the class is gone and is still deleted below.
    jvm.removeClass(kCls);
    EXPECT_FALSE(
        JniHelper::getStaticMethodInfo(info, kCls, "echo", "(Ljava/lang/String;)Ljava/lang/String;"));
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(cls);
    EXPECT_EQ(jvm.localRefCount(), 0);
}

TEST_F(Probe, VariadicArrayAndValueFormsMarshalBySignature) {
    JniMethodInfo m;
    ASSERT_TRUE(
        JniHelper::getStaticMethodInfo(m, kCls, "all", "(ZBCSIJFDLjava/lang/String;[I)Ljava/lang/String;"));
    jstring s = env->NewStringUTF("txt");
    jobjectArray arr = jvm.newObjectArray("java/lang/Object", {});
    // Passed through the ellipsis, the small integer types widen to int and the float to double.
    // The callee must therefore read each argument by the signature and narrow it again, which the
    // negative byte and short put to the test.
    jboolean z = JNI_TRUE;
    jbyte b = -2;
    jchar ch = 65;
    jshort sh = -300;
    // Too large for 32 bits, so an argument read at the wrong width would change this number or
    // shift those after it.
    jlong big = -5000000000LL;
    auto r1 = static_cast<jstring>(
        m.env->CallStaticObjectMethod(m.classID, m.methodID, z, b, ch, sh, 7, big, 1.5f, 2.25, s, arr));
    // The array form has no types of its own: element i must fill the union member that letter i
    // of the signature names.
    jvalue a[10];
    a[0].z = z;
    a[1].b = b;
    a[2].c = ch;
    a[3].s = sh;
    a[4].i = 7;
    a[5].j = big;
    a[6].f = 1.5f;
    a[7].d = 2.25;
    a[8].l = nullptr; // a null string is allowed
    a[9].l = nullptr;
    auto r2 = static_cast<jstring>(m.env->CallStaticObjectMethodA(m.classID, m.methodID, a));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "1 -2 65 -300 7 -5000000000 1.50 2.250 txt arr");
    EXPECT_EQ(log[1], "1 -2 65 -300 7 -5000000000 1.50 2.250 <null> noarr");
    EXPECT_EQ(JniHelper::jstring2string(r1), log[0]);
    EXPECT_EQ(JniHelper::jstring2string(r2), log[1]);

    // A long keeps all 64 bits; the native side narrowing it keeps the low 32.
    JniMethodInfo bigM;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(bigM, kCls, "big", "()J"));
    const jlong v = env->CallStaticLongMethod(bigM.classID, bigM.methodID);
    EXPECT_EQ(v, 0x100000005LL);
    EXPECT_EQ(static_cast<int>(v), 5);

    // Six references are due: one class from each of the two lookups, the string, the array and
    // the two results.
    for (jobject o :
         {static_cast<jobject>(m.classID), static_cast<jobject>(bigM.classID), static_cast<jobject>(s),
          static_cast<jobject>(arr), static_cast<jobject>(r1), static_cast<jobject>(r2)})
        env->DeleteLocalRef(o);
    EXPECT_EQ(jvm.localRefCount(), 0);
    // Shows that jstring2string gave back the characters it borrowed.
    EXPECT_EQ(jvm.utfCharsOutstanding(), 0);
}

TEST_F(Probe, NullStringsAndReturnedReferences) {
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
    EXPECT_EQ(env->NewStringUTF(nullptr), nullptr);
    JniMethodInfo m;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(m, kCls, "echo", "(Ljava/lang/String;)Ljava/lang/String;"));
    EXPECT_EQ(env->CallStaticObjectMethod(m.classID, m.methodID, static_cast<jstring>(nullptr)), nullptr);
    // A character of three bytes and one of four, which makes the length of 7 checked below.
    jstring in = env->NewStringUTF("\xe3\x81\x82\xf0\x9f\x98\x80");
    auto out = static_cast<jstring>(env->CallStaticObjectMethod(m.classID, m.methodID, in));
    EXPECT_NE(out, in); // a fresh local reference to the same string
    // The three are the class, in and out.
    EXPECT_EQ(jvm.localRefCount(), 3);
    EXPECT_EQ(JniHelper::jstring2string(out), "\xe3\x81\x82\xf0\x9f\x98\x80");
    EXPECT_EQ(env->GetStringUTFLength(out), 7);
    env->DeleteLocalRef(out);
    env->DeleteLocalRef(in);
    env->DeleteLocalRef(m.classID);
    EXPECT_EQ(jvm.localRefCount(), 0);
}

TEST_F(Probe, ObjectsGlobalsArraysAndFrames) {
    jobject counter = makeCounter(env, 10);
    jclass cls = env->GetObjectClass(counter);
    jmethodID add = env->GetMethodID(cls, "add", "(I)I");
    // The counter keeps its value between calls: 10 + 5 = 15, then 16, and 20 through the global
    // reference.
    EXPECT_EQ(env->CallIntMethod(counter, add, 5), 15);
    jvalue arg{};
    arg.i = 1;
    EXPECT_EQ(env->CallIntMethodA(counter, add, &arg), 16);
    EXPECT_EQ(jvm.className(counter), kCls);

    jobject global = env->NewGlobalRef(counter);
    env->DeleteLocalRef(counter);
    EXPECT_EQ(env->CallIntMethod(global, add, 4), 20); // the object lives on through the global
    EXPECT_EQ(jvm.globalRefCount(), 1);
    env->DeleteGlobalRef(global);
    EXPECT_EQ(jvm.globalRefCount(), 0);

    jstring a = jvm.newString("a");
    jobjectArray arr = jvm.newObjectArray("java/lang/String", {a, nullptr});
    EXPECT_EQ(env->GetArrayLength(arr), 2);
    jobject e0 = env->GetObjectArrayElement(arr, 0);
    EXPECT_EQ(JniHelper::jstring2string(static_cast<jstring>(e0)), "a");
    // Index 1 holds a real null, whereas index 2 lies outside the array. Both return null, and
    // only the pending exception tells them apart.
    EXPECT_EQ(env->GetObjectArrayElement(arr, 1), nullptr);
    EXPECT_EQ(env->GetObjectArrayElement(arr, 2), nullptr);
    EXPECT_EQ(jvm.pendingExceptionClass(), "java/lang/ArrayIndexOutOfBoundsException");
    env->ExceptionClear();
    for (jobject o : {static_cast<jobject>(cls), static_cast<jobject>(a), static_cast<jobject>(arr), e0})
        env->DeleteLocalRef(o);
    EXPECT_EQ(jvm.localRefCount(), 0);

    {
        FakeJvm::LocalFrame frame(jvm); // as when Java calls into native code
        env->NewStringUTF("dropped with the frame");
        EXPECT_EQ(jvm.localRefCount(), 1);
    }
    EXPECT_EQ(jvm.localRefCount(), 0);
}

TEST_F(Probe, ExceptionsFromJavaStayPendingUntilCleared) {
    JniMethodInfo m;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(m, kCls, "boom", "()V"));
    m.env->CallStaticVoidMethod(m.classID, m.methodID);
    EXPECT_TRUE(env->ExceptionCheck());
    EXPECT_EQ(jvm.pendingExceptionMessage(), "no");
    // The delete comes first to show that it works while the exception is still pending.
    env->DeleteLocalRef(m.classID); // allowed with an exception pending
    env->ExceptionDescribe();       // prints and clears
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(Probe, ThreadsAttachThroughTheHelper) {
    JNIEnv* fromThread = nullptr;
    jint before = 0;
    std::thread t([&] {
        void* e = nullptr;
        // A new thread starts detached, so the plain query fails; getEnv() then attaches it. The
        // thread detaches again before it ends, as JNI requires of attached threads.
        before = jvm.vm()->GetEnv(&e, JNI_VERSION_1_4);
        fromThread = JniHelper::getEnv();
        jvm.vm()->DetachCurrentThread();
    });
    // The join must come before the checks, because the thread writes before and fromThread by
    // reference.
    t.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    // The fake hands the same environment to each thread, whereas a real VM keeps one per thread.
    EXPECT_EQ(fromThread, jvm.env());
    void* e = nullptr;
    EXPECT_EQ(jvm.vm()->GetEnv(&e, 0x7fff0000), JNI_EVERSION);
    EXPECT_EQ(env->GetVersion(), JNI_VERSION_1_6);
}

TEST_F(Probe, ModifiedUtf8Mode) {
    jvm.setModifiedUtf8(true);
    jstring s = jvm.newString("x\xf0\x9f\x98\x80"); // the Java side holds any text
    const char* chars = env->GetStringUTFChars(s, nullptr);
    // The character is U+1F600. Less 0x10000 that leaves 0xF600, whose upper ten bits give D83D
    // and lower ten DE00; each half is then encoded in three bytes.
    EXPECT_STREQ(chars, "x\xed\xa0\xbd\xed\xb8\x80"); // a surrogate pair, three bytes each
    env->ReleaseStringUTFChars(s, chars);
    EXPECT_EQ(jvm.stringValue(s).value(), "x\xf0\x9f\x98\x80");
    // C0 80 is how modified UTF-8 writes a zero character, so that it doesn't end the text. The
    // literal is split because the b would otherwise be read as another hex digit of \x80.
    jstring nul = env->NewStringUTF("a\xc0\x80"
                                    "b");
    // The length is given because the constructor would otherwise stop at the zero.
    EXPECT_EQ(jvm.stringValue(nul).value(), std::string("a\0b", 3));
    // In this mode NewStringUTF refuses the four-byte form, although newString above accepted the
    // same character.
    EXPECT_DEATH(env->NewStringUTF("\xf0\x9f\x98\x80"), "not modified UTF-8");
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(nul);
}

// Each EXPECT_DEATH statement runs in a child process, so the exceptions and leaked references
// made there never reach this one. The second argument must match part of the message printed on
// the abort.
TEST_F(Probe, MisuseAborts) {
    jclass cls = env->FindClass(kCls);
    jmethodID big = env->GetStaticMethodID(cls, "big", "()J");
    jmethodID boom = env->GetStaticMethodID(cls, "boom", "()V");
    EXPECT_DEATH(env->GetFieldID(cls, "x", "I"), "GetFieldID");
    // The method was looked up with a long result, so calling it through the int form is a
    // mismatch.
    EXPECT_DEATH(env->CallStaticIntMethod(cls, big), "returns J");
    EXPECT_DEATH(env->GetStringUTFChars(nullptr, nullptr), "null string");
    EXPECT_DEATH(
        {
            env->CallStaticVoidMethod(cls, boom);
            env->FindClass(kCls);
        },
        "exception pending");
    jstring s = env->NewStringUTF("s");
    env->DeleteLocalRef(s);
    // The variable still holds the old handle after the delete, and the VM recognises it as stale.
    EXPECT_DEATH(env->GetStringUTFLength(s), "deleted reference");
    // The results are dropped without a delete, so the local references pile up until the table is
    // full.
    EXPECT_DEATH(
        {
            for (int i = 0; i < 600; ++i)
                env->NewStringUTF("leak");
        },
        "overflow");
    env->DeleteLocalRef(cls);
}

// C linkage keeps the name unmangled and default visibility exports it, so that it can be found at
// run time by its text. The name follows the JNI pattern of Java_, package, class and method,
// joined by underscores.
extern "C" __attribute__((visibility("default"))) void Java_jp_example_Probe_nativeHello() {}

TEST(FakeJvmNatives, CallbacksAreFoundByTheirExportedName) {
    EXPECT_EQ(FakeJvm::findNative("Java_jp_example_Probe_nativeHello"),
              reinterpret_cast<void*>(&Java_jp_example_Probe_nativeHello));
    EXPECT_EQ(FakeJvm::findNative("Java_jp_example_Probe_nativeMisspelt"), nullptr);
}
