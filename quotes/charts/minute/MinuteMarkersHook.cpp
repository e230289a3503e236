/*
 * Keeps the markers factory in a function-local static, so registering during static
 * initialisation already finds it constructed.
 */
#include "quotes/charts/minute/MinuteMarkersHook.h"

namespace quotes::charts {

std::function<std::unique_ptr<IMinuteMarkers>(TGPMinute&)>& MinuteMarkersFactory() {
    static std::function<std::unique_ptr<IMinuteMarkers>(TGPMinute&)> factory;
    return factory;
}

}  // namespace quotes::charts
