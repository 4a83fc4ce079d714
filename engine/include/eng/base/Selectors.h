#pragma once

namespace eng {

class Ref;
class Node;
class HttpClient;
class HttpResponse;

// Callbacks are member-function pointers of Ref subclasses, so that they compare by identity
// (unschedule by target and selector) and a pointer to a virtual member calls the override.
using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncO = void (Ref::*)(Ref*);
using SEL_MenuHandler = void (Ref::*)(Ref*);
using SEL_Control = void (Ref::*)(Ref*, unsigned int);
using SEL_HttpResponse = void (Ref::*)(HttpClient*, HttpResponse*);

} // namespace eng

#define eng_schedule_selector(f) static_cast<eng::SEL_SCHEDULE>(&f)
#define eng_callfunc_selector(f) static_cast<eng::SEL_CallFunc>(&f)
#define eng_callfuncN_selector(f) static_cast<eng::SEL_CallFuncN>(&f)
#define eng_callfuncO_selector(f) static_cast<eng::SEL_CallFuncO>(&f)
#define eng_menu_selector(f) static_cast<eng::SEL_MenuHandler>(&f)
#define eng_control_selector(f) static_cast<eng::SEL_Control>(&f)
#define eng_httpresponse_selector(f) static_cast<eng::SEL_HttpResponse>(&f)
