/*
 * Makes plain calls on one Java singleton and turns an unreachable method or a Java exception into
 * a quiet default. Each call builds its own request and tests ok() before using the singleton;
 * those with a result ask threw() before trusting it. listened() prepares the requests that the
 * header's templates then send with callbacks.
 */
#include "platform/tessel/TSService.h"

namespace tessel {

TSRequest TSService::listened(const char* method, const char* arguments, const char* listenerName) const {
    // The listener is the last Java parameter: arguments "I" and listener type "Lp/L;" give
    // "(ILp/L;)V".
    const std::string signature = std::string("(") + arguments + listenerType_ + ")V";
    const std::string listenerClass = std::string(bridgePackage_) + listenerName;
    return request(method, signature.c_str(), listenerClass.c_str());
}

void TSService::sign(const std::string& in, std::string& out) const {
    TSRequest r = request("sign", "(Ljava/lang/String;)Ljava/lang/String;", nullptr);
    if (!r.ok())
        return;
    auto s = static_cast<jstring>(r.env()->CallObjectMethod(r.singleton(), r.method(), r.str(in)));
    // Handed to the request before the exception test, so both ways out leave it there.
    r.own(s);
    if (r.threw())
        return;
    out = kvJniHelper::jstring2string(r.env(), s);
}

bool TSService::isAuthorized() const {
    TSRequest r = request("isAuthorized", "()Z", nullptr);
    if (!r.ok())
        return false;
    const jboolean v = r.env()->CallBooleanMethod(r.singleton(), r.method());
    return !r.threw() && v == JNI_TRUE;
}

std::string TSService::text(const char* method) const {
    TSRequest r = request(method, "()Ljava/lang/String;", nullptr);
    if (!r.ok())
        return {};
    auto s = static_cast<jstring>(r.env()->CallObjectMethod(r.singleton(), r.method()));
    r.own(s);
    if (r.threw())
        return {};
    return kvJniHelper::jstring2string(r.env(), s);
}

void TSService::call(const char* method) const {
    TSRequest r = request(method, "()V", nullptr);
    if (r.ok())
        r.env()->CallVoidMethod(r.singleton(), r.method());
}

} // namespace tessel
