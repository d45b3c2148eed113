/*
 * Creating or destroying a shadow marks the interface's structure as changed.
 */
#include "platform/ui/UiShadow.h"

#include "platform/ui/InterfaceRoot.h"

UiShadow::UiShadow() { InterfaceRoot::MarkStructureChanged(); }
UiShadow::~UiShadow() { InterfaceRoot::MarkStructureChanged(); }
