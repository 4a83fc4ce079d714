/*
 * Defines the transport interface's destructor out of line.
 */
#include "eng/net/HttpTransport.h"

namespace eng {

HttpTransport::~HttpTransport() = default;

} // namespace eng
