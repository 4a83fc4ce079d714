#pragma once

#include <jni.h>

namespace host {

// The results the Java stand-ins give back to the fake VM, one per JNI value kind.
class JValue {
public:
    static jvalue none();
    static jvalue obj(jobject o);
    static jvalue boolean(bool b);
    static jvalue integer(int i);
    static jvalue longValue(jlong j);
    static jvalue real(double d);
};

} // namespace host
