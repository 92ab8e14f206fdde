/*
 * Spreads scripts over shards by a hash of their names, with no state and no look at the other
 * scripts.
 */
#include "ShardSplit.h"

#include <cstdint>

int ShardOf(const AnsiString& TestName, int Count)
{
    uint32_t H = 2166136261u;
    for (char C : TestName) {
        // The cast keeps a byte above 127 from sign-extending into the upper bits of H where char
        // is signed.
        H ^= static_cast<unsigned char>(C == '\\' ? '/' : C);
        H *= 16777619u;
    }
    return Count > 0 ? static_cast<int>(H % static_cast<uint32_t>(Count)) + 1 : 1;
}

std::vector<size_t> ShardScripts(const std::vector<AnsiString>& Names, int Shard, int Count)
{
    std::vector<size_t> Mine;
    for (size_t I = 0; I < Names.size(); ++I)
        if (Count <= 1 || ShardOf(Names[I], Count) == Shard)
            Mine.push_back(I);
    return Mine;
}
