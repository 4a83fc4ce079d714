/*
 * Pairs the SDK with the Java VM in whichever order they arrive; the later arrival triggers
 * setJavaVM.
 */
#include "platform/kvAnalyticsSdk.h"

namespace {
kvAnalyticsSdk* g_sdk = nullptr;
JavaVM* g_vm = nullptr;
} // namespace

void kvAnalyticsSdk::install(kvAnalyticsSdk* sdk) {
    g_sdk = sdk;
    if (g_sdk && g_vm)
        g_sdk->setJavaVM(g_vm);
}

kvAnalyticsSdk* kvAnalyticsSdk::get() {
    return g_sdk;
}

void kvAnalyticsSdk::handOffJavaVM(JavaVM* vm) {
    g_vm = vm;
    if (g_sdk)
        g_sdk->setJavaVM(vm);
}
