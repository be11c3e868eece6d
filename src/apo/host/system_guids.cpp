// With initguid.h first, the system's headers define their identifiers rather than declare them.
#include <initguid.h>

#include "apo/host/apo_interfaces.h"
#include "apo/host/rt_sections.h"

namespace quorel {

QUOREL_RT_CONST const GUID AUDIO_SIGNALPROCESSINGMODE_DEFAULT =
    MakeGuid("C18E2F7E-933D-4965-B7D1-1EEF228D2AF3");
QUOREL_RT_CONST const GUID AUDIO_SIGNALPROCESSINGMODE_RAW =
    MakeGuid("9E90EA20-B493-4FD1-A1A8-7E1361A956CF");

}  // namespace quorel
