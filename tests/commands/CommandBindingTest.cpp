// The binding of each command's row to its act (CommandActs.h): every row of the
// package's table and of the companions' has the act its role needs, so the
// replay's target, the failure reasons and the exported scripts can run it.
#include "CommandActs.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandBinding, EveryRowOfBothTablesHasTheActOfItsRole)
{
    int Rows = 0;
    for (const TCommandRow& Row : CommandRows()) {
        EXPECT_TRUE(RowIsBound(Row)) << CommandName(Row) << ": the package's row has no act for its role";
        EXPECT_EQ(&Row, FindCommandRow(Row.Command)) << CommandName(Row) << ": found by its command";
        ++Rows;
    }
    EXPECT_EQ(10, Rows) << "the package keeps its seven commands and three checks";
    for (const TCommandRow& Row : CompanionRows()) {
        EXPECT_TRUE(RowIsBound(Row)) << CommandName(Row) << ": the companions' row has no act for its role";
        EXPECT_EQ(&Row, FindCommandRow(Row.Command)) << CommandName(Row) << ": found by its command";
        EXPECT_EQ(nullptr, CommandRow(Row.Command)) << CommandName(Row) << ": not in the package's table";
    }
}

} // namespace
