/*
 * Resets the fake VM first, then installs the analytics SDK, the activity and the payment service,
 * and runs JNI_OnLoad last, when the Java classes it may look up are defined.
 */
#include "HostPlatform.h"

#include "HostActivity.h"
#include "HostAnalyticsSdk.h"
#include "HostTessel.h"

#include "eng/jni/FakeJvm.h"

namespace host {

int HostPlatform::boot() {
    eng::FakeJvm::reset();
    auto& jvm = eng::FakeJvm::instance();
    jvm.setLookupsThrow(true); // failed lookups raise as on the device
    HostAnalyticsSdk::instance().install();
    HostActivity::instance().install(jvm);
    HostTessel::instance().install(jvm);
    void* onLoad = eng::FakeJvm::findNative("JNI_OnLoad");
    if (!onLoad)
        return 0;
    return reinterpret_cast<jint (*)(JavaVM*, void*)>(onLoad)(jvm.vm(), nullptr);
}

} // namespace host
