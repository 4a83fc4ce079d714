#pragma once

#include <jni.h>

#include <cstdint>
#include <string>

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
