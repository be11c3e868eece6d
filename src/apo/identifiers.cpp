#include "apo/identifiers.h"

#include "apo/host/rt_sections.h"

namespace quorel {

QUOREL_RT_CONST const IID IID_IQuorelDspMicAPOMFX =
    MakeGuid("522446F3-4EF7-42E9-847E-40F62B0422C9");
QUOREL_RT_CONST const IID IID_IQuorelDspSpkAPOMFX =
    MakeGuid("57C257FF-60C8-4D32-8799-63B159BE4C56");

}  // namespace quorel
