// A stand-in for a module DLL: a class family with vtables, an exception type
// and global data, all defined on the DLL's side of the boundary.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

class TProbeBase {
public:
    virtual ~TProbeBase();
    virtual std::string Kind() const;
};

class TProbeDerived : public TProbeBase {
public:
    std::string Kind() const override;
};

class EProbeError : public std::runtime_error {
public:
    explicit EProbeError(const std::string& Msg, int Code);
    ~EProbeError() override;
    int Code;
};

// Written by the DLL, read by the exe (and the other way round): data is
// reached through auto-import, not a function call.
extern int ProbeCounter;
extern std::string ProbeLastKind;

TProbeBase* ProbeMake(bool Derived);
// dynamic_cast done inside the DLL, of an object the caller may have made.
bool ProbeIsDerived(const TProbeBase* Obj);
void ProbeThrow(int Code);
// Calls Fn from the DLL's frames; whatever Fn throws unwinds through them.
void ProbeCall(const std::function<void()>& Fn);
// Throws std::out_of_range from the shared C++ runtime.
char ProbeAt(const std::string& S, size_t I);
