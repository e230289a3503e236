#pragma once

// A fixture of scripts/check-house-rules: promises the thread and checks
// nothing. Main
// thread only.
class TPromise {};
