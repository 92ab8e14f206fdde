// How the companion packages know each other: each registers an expert whose ID
// string begins with kCompanionIdPrefix, of a class its own module defines
// (ReplayExpert.h, InspectorExpert.h). The prefix is written here only.
#pragma once

#include "ExptIntf.h"

constexpr char kCompanionIdPrefix[] = "VORSKAL.QUORVEL.";

// A companion's ID string: the prefix and its own name ("REPLAY").
inline AnsiString CompanionId(const char* Name)
{
    return AnsiString(kCompanionIdPrefix) + Name;
}

inline bool IsCompanionId(const AnsiString& Id)
{
    return Id.compare(0, sizeof kCompanionIdPrefix - 1, kCompanionIdPrefix) == 0;
}

// The first companion expert in the IDE's list that offers T (TRecordHost), or null.
template <class T>
T* FindCompanion()
{
    for (TIExpert* Expert : LibraryExperts())
        if (Expert && IsCompanionId(Expert->GetIDString()))
            if (auto* Found = dynamic_cast<T*>(Expert))
                return Found;
    return nullptr;
}
