// The module-wide consumer: each factory call makes a new one and ends the old.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <type_traits>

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

// The consumer's four table places, from 1 (index 0): the virtual destructor (two entries, so
// GetName at index 2 proves it is first), GetName, Consume and ConsumePair, in the interface and
// in the text consumer alike.
class ConsumerTableTest : public ::testing::TestWithParam<TSlotCase> {};

TEST_P(ConsumerTableTest, OperationHasItsPlace) { EXPECT_EQ(GetParam().slot, GetParam().expected); }

static_assert(std::has_virtual_destructor<NORXNXA20::INamespaceConsumer>::value, "the destructor is the first place");

INSTANTIATE_TEST_SUITE_P(
    Operations, ConsumerTableTest,
    ::testing::Values(TSlotCase{"GetName", VirtualSlot(&NORXNXA20::INamespaceConsumer::GetName), 2},
                      TSlotCase{"Consume", VirtualSlot(&NORXNXA20::INamespaceConsumer::Consume), 3},
                      TSlotCase{"ConsumePair", VirtualSlot(&NORXNXA20::INamespaceConsumer::ConsumePair), 4},
                      TSlotCase{"TextGetName", VirtualSlot(&NORXNXA20::TTextNamespaceConsumer::GetName), 2},
                      TSlotCase{"TextConsume", VirtualSlot(&NORXNXA20::TTextNamespaceConsumer::Consume), 3},
                      TSlotCase{"TextConsumePair", VirtualSlot(&NORXNXA20::TTextNamespaceConsumer::ConsumePair), 4}),
    SlotCaseName<::testing::TestParamInfo<TSlotCase>>);

}  // namespace
