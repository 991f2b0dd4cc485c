#pragma once

// How a request to power the machine off ended.
enum class PowerOffResult {
    Accepted,
    NotPermitted, // this user may not power the machine off
    Inhibited,    // another program holds a lock that blocks it
    NoService,    // no system bus, or no power management service on it
    NoAnswer,     // the service did not answer in time
    Failed,       // refused for another reason
};
