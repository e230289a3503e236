#pragma once

// A fixture of scripts/check-house-rules: the same promise in other words.
// User-interface thread only.
class TUi {};
