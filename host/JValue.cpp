/*
 * Each maker value-initialises a jvalue union and, except for none, sets one member; the union
 * carries no tag, so the reader must know which.
 */
#include "JValue.h"

namespace host {

jvalue JValue::none() {
    return jvalue{};
}

jvalue JValue::obj(jobject o) {
    jvalue v{};
    v.l = o;
    return v;
}

jvalue JValue::boolean(bool b) {
    jvalue v{};
    v.z = b ? JNI_TRUE : JNI_FALSE;
    return v;
}

jvalue JValue::integer(int i) {
    jvalue v{};
    v.i = i;
    return v;
}

jvalue JValue::longValue(jlong j) {
    jvalue v{};
    v.j = j;
    return v;
}

jvalue JValue::real(double d) {
    jvalue v{};
    v.d = d;
    return v;
}

} // namespace host
