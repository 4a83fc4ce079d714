#pragma once

// Thrown by value by the server requests. 33: the transfer failed, or the answer was not JSON and
// the HTTP status was not 200. 32: the answer could not be read although the status was 200. Any
// other value is the server result code an operation throws on.
enum kvException : int {
    kvException_UNREADABLE_ANSWER = 32,
    kvException_NETWORK_FAIL = 33,
};
