/*
 * Reports each graphic made or destroyed, so roots refresh their pointers.
 */
#include "platform/ui/UiGraphic.h"

#include "platform/ui/InterfaceRoot.h"

UiGraphic::UiGraphic(Kind kind) : kind_(kind) { InterfaceRoot::MarkStructureChanged(); }
UiGraphic::~UiGraphic() { InterfaceRoot::MarkStructureChanged(); }
