// The binding of each command's row to its act (CommandActs.h): every row of the
// package's table and of the companions' has the act its role needs, so the
// replay's target, the failure reasons and the exported scripts can run it.
#include "CommandActs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommandBinding, EveryRowOfBothTablesHasTheActOfItsRole)
{
    std::vector<std::string> Calls;
    for (const TCommandRow& Row : CommandRows()) {
        EXPECT_TRUE(RowIsBound(Row)) << CommandName(Row) << ": the package's row has no act for its role";
        EXPECT_EQ(&Row, FindCommandRow(Row.Command)) << CommandName(Row) << ": found by its command";
        Calls.push_back(Row.Call);
    }
    // quorvel.bpl keeps its seven commands and three checks; the rest are the
    // companions' (PackageExportsTest pins the functions the package exports).
    const std::vector<std::string> Package = {"ClickMenuItem", "ClickButton", "val=GetEditText", "b=GetCheckBox",
                                              "SetEditText", "SetCheckBox", "SetActivePage", "CheckEditText",
                                              "CheckCheckBox", "CheckActivePage"};
    EXPECT_EQ(Package, Calls) << "the package's table";
    for (const TCommandRow& Row : CompanionRows()) {
        EXPECT_TRUE(RowIsBound(Row)) << CommandName(Row) << ": the companions' row has no act for its role";
        EXPECT_EQ(&Row, FindCommandRow(Row.Command)) << CommandName(Row) << ": found by its command";
        EXPECT_EQ(nullptr, CommandRow(Row.Command)) << CommandName(Row) << ": not in the package's table";
    }
}

} // namespace
