#pragma once

#include "platform/kvJniHelper.h"

#include <jni.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tessel {

// Reads one element of an array answer through its Java getters. The first missing class or
// getter (or a getter that throws) marks the reader failed; every later read gives 0 / "".
class TSObjectReader {
public:
    TSObjectReader(JNIEnv* env, jobject obj);
    ~TSObjectReader();
    TSObjectReader(const TSObjectReader&) = delete;
    TSObjectReader& operator=(const TSObjectReader&) = delete;

    bool ok() const { return ok_; }

    // Appends read(reader) for each element of a Java array (null: none). False at the first null
    // element or element that cannot be read whole.
    template <class T, class Read>
    static bool readArray(JNIEnv* env, jobjectArray array, std::vector<T>& out, Read read) {
        const jsize n = array ? env->GetArrayLength(array) : 0;
        for (jsize i = 0; i < n; ++i) {
            jobject element = env->GetObjectArrayElement(array, i);
            bool ok = false;
            if (element) {
                TSObjectReader r(env, element);
                if (r.ok()) {
                    T value = read(r);
                    if (r.ok()) {
                        out.push_back(std::move(value));
                        ok = true;
                    }
                }
            }
            kvJniHelper::deleteLocal(env, element);
            if (!ok)
                return false;
        }
        return true;
    }

    std::string text(const char* getter);
    int integer(const char* getter);
    std::int32_t longLow32(const char* getter);
    double real(const char* getter);

private:
    jmethodID find(const char* getter, const char* signature);
    bool threw();

    JNIEnv* env_;
    jobject obj_;
    jclass cls_ = nullptr;
    bool ok_ = false;
};

} // namespace tessel
