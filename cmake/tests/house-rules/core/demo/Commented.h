#pragma once

// A fixture of scripts/check-house-rules: main thread only, says the
// comment, and names platform::ThreadAffinity, but nothing calls a check.
class TCommented {};
