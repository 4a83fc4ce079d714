/*
 * Owns the single filter object, made on demand as the Android implementation.
 */
#include "platform/tessel/KeywordFilter.h"

#include "platform/tessel/KeywordFilterAndroid.h"

namespace tessel {

KeywordFilter* KeywordFilter::_instance = nullptr;

KeywordFilter* KeywordFilter::getInstance() {
    if (!_instance)
        _instance = new KeywordFilterAndroid();
    return _instance;
}

void KeywordFilter::dispose() {
    delete _instance;
    // Clearing the pointer lets the next getInstance build a new filter; pointers handed out
    // earlier are dangling by now.
    _instance = nullptr;
}

std::string KeywordFilter::version() {
    return "1.0.2";
}

} // namespace tessel
