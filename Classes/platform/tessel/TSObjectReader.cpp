/*
 * Reads a Java object's values by calling its getters by name. The first getter that is missing or
 * throws clears ok_, and from then on find returns null, so later reads give empty or zero values
 * without calling Java. Such values look like real ones, so the flag must be checked after
 * reading.
 */
#include "platform/tessel/TSObjectReader.h"

#include "platform/kvJniHelper.h"
#include "platform/tessel/TSJniHelper.h"

namespace tessel {

TSObjectReader::TSObjectReader(JNIEnv* env, jobject obj) : env_(env), obj_(obj) {
    if (!env_ || !obj_)
        return;
    cls_ = env_->GetObjectClass(obj_);
    if (!cls_) {
        kvJniHelper::clearException(env_);
        return;
    }
    ok_ = true;
}

TSObjectReader::~TSObjectReader() {
    kvJniHelper::deleteLocal(env_, cls_);
}

jmethodID TSObjectReader::find(const char* getter, const char* signature) {
    if (!ok_)
        return nullptr;
    jmethodID id = env_->GetMethodID(cls_, getter, signature);
    // A failed lookup leaves NoSuchMethodError pending, which must be cleared before further JNI
    // calls.
    if (!id) {
        kvJniHelper::clearException(env_);
        ok_ = false;
    }
    return id;
}

bool TSObjectReader::threw() {
    if (env_->ExceptionCheck()) {
        env_->ExceptionClear();
        ok_ = false;
        return true;
    }
    return false;
}

std::string TSObjectReader::text(const char* getter) {
    jmethodID id = find(getter, "()Ljava/lang/String;");
    if (!id)
        return {};
    auto s = static_cast<jstring>(env_->CallObjectMethod(obj_, id));
    if (threw()) {
        kvJniHelper::deleteLocal(env_, s);
        return {};
    }
    std::string out = kvJniHelper::jstring2string(env_, s);
    // Released at once, so reading many text fields does not fill the local reference table.
    kvJniHelper::deleteLocal(env_, s);
    return out;
}

int TSObjectReader::integer(const char* getter) {
    jmethodID id = find(getter, "()I");
    if (!id)
        return 0;
    const jint v = env_->CallIntMethod(obj_, id);
    return threw() ? 0 : v;
}

std::int32_t TSObjectReader::longLow32(const char* getter) {
    jmethodID id = find(getter, "()J");
    if (!id)
        return 0;
    const jlong v = env_->CallLongMethod(obj_, id);
    // Only the low 32 bits survive: 4294967301 becomes 5.
    return threw() ? 0 : TSJniHelper::low32(v);
}

double TSObjectReader::real(const char* getter) {
    jmethodID id = find(getter, "()D");
    if (!id)
        return 0;
    const jdouble v = env_->CallDoubleMethod(obj_, id);
    return threw() ? 0 : v;
}

} // namespace tessel
