// The deferred call of a fake replay target: room for one call at a time, as the
// navigation library has, and the delivery a message loop makes of it. Portable,
// for the tests and the fuzz target that drive TReplayRunner without windows.
#pragma once

#include <functional>
#include <utility>

struct TFakeDeferredCall {
    // The call waiting to be delivered; empty when none is.
    std::function<void()> Pending;

    // False, keeping the waiting call, when one is already there.
    bool Post(std::function<void()> Call)
    {
        if (Pending)
            return false;
        Pending = std::move(Call);
        return true;
    }
    // Runs the waiting call, if any, after emptying the room, so that the call may
    // post the next one.
    bool Deliver()
    {
        if (!Pending)
            return false;
        auto Call = std::move(Pending);
        Pending = nullptr;
        Call();
        return true;
    }
};
