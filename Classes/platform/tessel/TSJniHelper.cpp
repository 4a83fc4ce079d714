/*
 * Carries out the JNI steps behind a service request and keeps a queue of delayed work. TSRequest
 * looks up the singleton, the method and the listener in that order, and its destructor releases
 * the references it gathered. Failures found on the C++ side go through failLater into the queue,
 * which runDue empties from the scheduler step hook. The hook is installed when work is added and
 * removed once nothing is pending.
 */
#include "platform/tessel/TSJniHelper.h"

#include "eng/base/FrameHooks.h"
#include "eng/time/Clock.h"

#include <utility>
#include <vector>

namespace tessel {

namespace {

struct Pending {
    std::int64_t dueNanos;
    std::function<void()> work;
};

std::vector<Pending>& pending() {
    static std::vector<Pending> p;
    return p;
}

void runDue() {
    auto& p = pending();
    const std::int64_t now = eng::Clock::elapsedNanos();
    // Due work is moved out before any of it runs, because a work item may call runLater and so
    // change the vector being walked. Work added that way waits for a later step.
    std::vector<std::function<void()>> due;
    for (auto it = p.begin(); it != p.end();) {
        if (it->dueNanos <= now) {
            due.push_back(std::move(it->work));
            it = p.erase(it);
        } else {
            ++it;
        }
    }
    // The hook goes before the work runs, so an item that calls runLater can install it again.
    if (p.empty())
        eng::removeSchedulerStepHook(&runDue);
    for (auto& work : due)
        work();
}

// The object a Java call gave, or null (the object dropped) when the call threw.
jobject unlessThrown(JNIEnv* env, jobject result) {
    if (!env->ExceptionCheck())
        return result;
    // The exception is cleared first, since most JNI calls are not allowed while one is pending.
    env->ExceptionClear();
    kvJniHelper::deleteLocal(env, result);
    return nullptr;
}

} // namespace

JNIEnv* TSJniHelper::getEnv() {
    JavaVM* vm = kvJniHelper::getJavaVM();
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK || !env)
        return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    return env;
}

jobject TSJniHelper::getSingleton(JNIEnv* env, const char* className, const char* getInstanceSignature) {
    kvJniMethodInfo info;
    if (!env || !kvJniHelper::getStaticMethodInfo(info, className, "getInstance", getInstanceSignature))
        return nullptr;
    jobject instance = unlessThrown(env, env->CallStaticObjectMethod(info.classID, info.methodID));
    env->DeleteLocalRef(info.classID);
    return instance;
}

bool TSJniHelper::getInstanceMethodInfo(kvJniMethodInfo& info, jobject obj, const char* methodName,
                                        const char* signature) {
    JNIEnv* env = getEnv();
    if (!env || !obj)
        return false;
    jclass cls = env->GetObjectClass(obj);
    if (!cls) {
        kvJniHelper::clearException(env);
        return false;
    }
    return kvJniHelper::getMethodInfoOf(info, env, cls, methodName, signature, false);
}

jobject TSJniHelper::newListener(JNIEnv* env, const char* className) {
    kvJniMethodInfo ctor;
    if (!env || !kvJniHelper::getMethodInfo(ctor, className, "<init>", "()V"))
        return nullptr;
    jobject listener = unlessThrown(env, env->NewObject(ctor.classID, ctor.methodID));
    env->DeleteLocalRef(ctor.classID);
    return listener;
}

void TSJniHelper::runLater(std::function<void()> work, double delaySeconds) {
    // Seconds become whole nanoseconds: 0.1 gives 100000000.
    const auto delay = static_cast<std::int64_t>(delaySeconds * 1e9);
    pending().push_back({eng::Clock::elapsedNanos() + delay, std::move(work)});
    eng::addSchedulerStepHook(&runDue);
}

void TSJniHelper::failLater(const FailureCallback& failure) {
    if (!failure)
        return;
    // The callback is captured by copy because the caller's reference may be gone when the work
    // runs.
    runLater([failure] { failure(kServiceUnavailableCode, kServiceUnavailableMessage); }, 0.1);
}

void TSJniHelper::resetPending() {
    pending().clear();
    eng::removeSchedulerStepHook(&runDue);
}

TSRequest::TSRequest(const char* singletonClass, const char* getInstanceSignature, const char* methodName,
                     const char* signature, const char* listenerClass) {
    // Each early return leaves ok_ false and the later members null, a state the destructor can
    // still clean up.
    env_ = TSJniHelper::getEnv();
    if (!env_)
        return;
    singleton_ = TSJniHelper::getSingleton(env_, singletonClass, getInstanceSignature);
    if (!singleton_)
        return;
    kvJniMethodInfo info;
    if (!TSJniHelper::getInstanceMethodInfo(info, singleton_, methodName, signature))
        return;
    // The method ID stays valid without this reference, because the singleton keeps its class
    // loaded.
    env_->DeleteLocalRef(info.classID);
    // Set before the listener is made, so hasMethod() can be true while ok() is false.
    method_ = info.methodID;
    if (listenerClass) {
        listener_ = TSJniHelper::newListener(env_, listenerClass);
        if (!listener_)
            return;
    }
    ok_ = true;
}

TSRequest::~TSRequest() {
    if (!env_)
        return;
    kvJniHelper::clearException(env_);
    // Local references otherwise last until native code returns to Java, which could let them pile
    // up over many requests.
    for (jobject ref : owned_)
        env_->DeleteLocalRef(ref);
    kvJniHelper::deleteLocal(env_, listener_);
    kvJniHelper::deleteLocal(env_, singleton_);
}

jstring TSRequest::str(const std::string& text) {
    jstring s = kvJniHelper::newString(env_, text.c_str());
    own(s);
    return s;
}

void TSRequest::own(jobject ref) {
    if (ref)
        owned_.push_back(ref);
}

bool TSRequest::threw() const {
    if (env_ && env_->ExceptionCheck()) {
        env_->ExceptionClear();
        return true;
    }
    return false;
}

} // namespace tessel
