/*
 * Reports each outline made or destroyed, so roots refresh their pointers.
 */
#include "platform/ui/UiOutline.h"

#include "platform/ui/InterfaceRoot.h"

UiOutline::UiOutline() { InterfaceRoot::MarkStructureChanged(); }
UiOutline::~UiOutline() { InterfaceRoot::MarkStructureChanged(); }
