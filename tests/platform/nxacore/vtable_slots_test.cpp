// The table places of the operations the plug-in calls.
#include <gtest/gtest.h>

#include "host/cim_objects.h"
#include "host/root_object.h"
#include "support/vtable_slot.h"

namespace {

using namespace NORXNXA20;

// Callers built separately hold these indexes in their compiled code, so adding or reordering
// virtual functions above one breaks them.
TEST(VirtualTablePlaces, OperationsThePlugInCalls) {
  EXPECT_EQ(VirtualSlot(&ICIMInstance::GetClass), 8);
  EXPECT_EQ(VirtualSlot(&ICIMClass::GetClassName), 6);
  EXPECT_EQ(VirtualSlot(&ICIMProperty::GetDeclaration), 8);
  EXPECT_EQ(VirtualSlot(&ICIMPropertyDecl::GetPropertyName), 11);
  EXPECT_EQ(VirtualSlot(&ILogger::LogMessage), 2);
}

// In the Itanium C++ ABI a virtual destructor takes places 0 and 1, so the operation declared
// after it has place 2.
TEST(VirtualTablePlaces, FirstOperationsFollowTheDestructor) {
  EXPECT_EQ(VirtualSlot(&ICIMInstance::GetProperties), 2);
  EXPECT_EQ(VirtualSlot(&ICIMPropertyDecl::GetType), 2);
  EXPECT_EQ(VirtualSlot(&ICIMNamespace::GetAssociators), 7);
}

}  // namespace
