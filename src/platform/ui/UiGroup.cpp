/*
 * Reports each group made or destroyed, so roots refresh their pointers.
 */
#include "platform/ui/UiGroup.h"

#include "platform/ui/InterfaceRoot.h"

UiGroup::UiGroup() { InterfaceRoot::MarkStructureChanged(); }
UiGroup::~UiGroup() { InterfaceRoot::MarkStructureChanged(); }
