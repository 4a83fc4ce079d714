// Library entry points called by the Java VM.

#include "platform/kvAnalyticsSdk.h"
#include "platform/kvJniHelper.h"

#include <jni.h>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    kvJniHelper::setJavaVM(vm);
    kvAnalyticsSdk::handOffJavaVM(vm);
    return JNI_VERSION_1_6;
}
