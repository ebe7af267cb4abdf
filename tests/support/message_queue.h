// Emptying the layer's message queue the way a message loop would.
#pragma once

#include "platform/win32.h"

#include <vector>

// Takes and dispatches every waiting message, the quit message included, and
// returns them in the order they came.
inline std::vector<MSG> drainMessages() {
    std::vector<MSG> messages;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        messages.push_back(msg);
        DispatchMessageA(&msg);
    }
    return messages;
}

// The identifiers of the messages alone.
inline std::vector<UINT> messageIds(const std::vector<MSG>& messages) {
    std::vector<UINT> ids;
    for (const MSG& msg : messages) {
        ids.push_back(msg.message);
    }
    return ids;
}
