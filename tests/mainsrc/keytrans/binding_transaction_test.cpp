// A change of the key bindings is kept whole or not at all, and the translator never
// stays expanded, where it cannot translate keys.
#include <gtest/gtest.h>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/keytrans/binding_transaction.h"
#include "mainsrc/keytrans/default_key_table.h"
#include "tests/mainsrc/keytrans/binding_test_support.h"
#include "tvision/keys.h"

namespace {

// A translator that can be told to run out of memory when it compacts.
class Translator : public TKeyTranslate {
public:
    Translator() : TKeyTranslate(defaultKeyTable.rootNode(), kbtStatic) {}
    bool blockFails = false;

protected:
    char *allocateBlock(uint32_t size) override { return blockFails ? nullptr : TKeyTranslate::allocateBlock(size); }
};

void bindF12(TKeyTranslate &translator, uint16_t command)
{
    TestSequence sequence({kbF12}, {command});
    ASSERT_EQ(translator.addKeySequence(&sequence.keys, &sequence.commands, bindCommand),
              TKeyTranslate::sequenceAdded);
}

uint32_t commandOfF12(TKeyTranslate &translator)
{
    KeyBinding binding;
    return translator.translate(kbF12, binding) == TKeyTranslate::keyBound ? binding.command : 0;
}

TEST(KeyBindingsChange, ACommittedChangeIsCompacted)
{
    Translator translator;
    KeyBindingsChange change(translator);
    ASSERT_TRUE(change.begin());
    EXPECT_FALSE(change.begin()) << "one change at a time";
    bindF12(translator, cmcCut);
    EXPECT_TRUE(change.commit());
    EXPECT_EQ(translator.storageType(), kbtDynamic);
    EXPECT_EQ(commandOfF12(translator), cmcCut);

    // A second change starts from the dynamic table and frees it when it is kept.
    KeyBindingsChange second(translator);
    ASSERT_TRUE(second.begin());
    translator.deleteBinding(0);
    EXPECT_TRUE(second.commit());
    EXPECT_EQ(commandOfF12(translator), cmcCut);
}

TEST(KeyBindingsChange, FailingToCompactPutsTheOldTableBack)
{
    Translator translator;
    {
        KeyBindingsChange change(translator);
        ASSERT_TRUE(change.begin());
        bindF12(translator, cmcCut);
        ASSERT_TRUE(change.commit());
    }
    translator.blockFails = true;
    KeyBindingsChange change(translator);
    ASSERT_TRUE(change.begin());
    translator.deleteBinding(0);
    EXPECT_FALSE(change.commit());
    EXPECT_FALSE(change.isOpen());
    EXPECT_EQ(translator.storageType(), kbtDynamic);
    EXPECT_EQ(translator.getCount(), 198u);
    EXPECT_EQ(commandOfF12(translator), cmcCut) << "keys translate with the old table";
}

TEST(KeyBindingsChange, AnUnfinishedChangeIsRolledBack)
{
    Translator translator;
    {
        KeyBindingsChange change(translator);
        ASSERT_TRUE(change.begin());
        bindF12(translator, cmcCut);
    }
    EXPECT_EQ(translator.storageType(), kbtStatic);
    EXPECT_EQ(commandOfF12(translator), 0u);
}

} // namespace
