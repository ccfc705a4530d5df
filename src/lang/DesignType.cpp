/*
 * Holds the names by which the published DesignType property is streamed.
 */
#include "lang/DesignType.h"

namespace zb {

const EnumNames DesignTypeNames = {"dtClient", "dtServer"};

}  // namespace zb
