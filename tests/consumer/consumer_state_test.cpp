// The module-wide consumer: each factory call makes a new one and ends the old.
#include <gtest/gtest.h>

#include <cstdlib>

#include <boost/weak_ptr.hpp>

#include "consumer/plugin_state.h"
#include "support/vtable_slot.h"

extern "C" NORXNXA20::INamespaceConsumer* text_CreateINamespaceConsumer();

namespace {

TEST(ConsumerState, SecondFactoryCallEndsTheFirstAndQueriesTheRootAgain) {
  ASSERT_EQ(setenv("CIMREPORT_ROOT", "/opt/first", 1), 0);
  NORXNXA20::INamespaceConsumer* first = text_CreateINamespaceConsumer();
  EXPECT_EQ(sharedConsumer.get(), first);
  EXPECT_EQ(sharedConsumer.use_count(), 1);
  EXPECT_EQ(sharedConsumer->GetRootPath(), "/opt/first");
  boost::weak_ptr<NORXNXA20::TTextNamespaceConsumer> firstOwner = sharedConsumer;

  ASSERT_EQ(setenv("CIMREPORT_ROOT", "/opt/second", 1), 0);
  NORXNXA20::INamespaceConsumer* second = text_CreateINamespaceConsumer();
  EXPECT_TRUE(firstOwner.expired());
  EXPECT_EQ(sharedConsumer.get(), second);
  EXPECT_EQ(sharedConsumer.use_count(), 1);
  EXPECT_EQ(sharedConsumer->GetRootPath(), "/opt/second");
  unsetenv("CIMREPORT_ROOT");
}

TEST(ConsumerState, OperationsSitAtTheirPlacesInTheTable) {
  using NORXNXA20::INamespaceConsumer;
  EXPECT_EQ(VirtualSlot(&INamespaceConsumer::GetName), 2);  // after the two destructor entries
  EXPECT_EQ(VirtualSlot(&INamespaceConsumer::Consume), 3);
  EXPECT_EQ(VirtualSlot(&INamespaceConsumer::ConsumePair), 4);
}

}  // namespace
