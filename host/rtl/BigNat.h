// Natural numbers of any size, for the decimal conversions of ExtendedText, which
// work on exact values, never on approximations: only the operations they need.
// Little-endian 32-bit limbs, no leading zero limbs. A plain value.
#pragma once

#include "System.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Does exact arithmetic on a vector of 32-bit limbs, least significant first. Zero is the empty
// vector, and the top limb is never zero; IsZero, BitLength and Compare depend on this, so
// operations that can leave zero limbs on top end with Trim. Most operations change the object in
// place and return it, so calls can be chained. Intermediate results are held in 64 bits, which
// leaves room for the carry from limb to limb.
class TBigNat {
public:
    TBigNat() = default;
    // Zero pushes no limb, which gives the empty form; 2^32 becomes the limbs 0 and 1.
    explicit TBigNat(uint64_t Value)
    {
        while (Value) {
            FLimbs.push_back(static_cast<uint32_t>(Value));
            Value >>= 32;
        }
    }

    bool IsZero() const { return FLimbs.empty(); }

    // The limbs below the top count 32 bits each, and the top one counts up to its highest set
    // bit: 2^32 gives 32 + 1 = 33. Zero has length 0.
    int BitLength() const
    {
        if (FLimbs.empty())
            return 0;
        int Bits = static_cast<int>(FLimbs.size() - 1) * 32;
        for (uint32_t Top = FLimbs.back(); Top; Top >>= 1)
            ++Bits;
        return Bits;
    }

    bool Bit(int Index) const
    {
        const size_t Limb = static_cast<size_t>(Index) / 32;
        // Bits beyond the top limb read as 0, so callers need not check the length first.
        return Limb < FLimbs.size() && ((FLimbs[Limb] >> (Index % 32)) & 1);
    }

    // Whether any of the bits below Index is set.
    bool AnyBitBelow(int Index) const
    {
        // Whole limbs are tested first, then the low part of the next one. For Index 40 that is
        // limb 0 and the low 8 bits of limb 1.
        const size_t Whole = std::min(FLimbs.size(), static_cast<size_t>(Index) / 32);
        for (size_t I = 0; I < Whole; ++I)
            if (FLimbs[I])
                return true;
        if (Whole < FLimbs.size() && Index % 32)
            return (FLimbs[Whole] & ((uint32_t(1) << (Index % 32)) - 1)) != 0;
        return false;
    }

    // The 64 bits from bit Index up.
    uint64_t Bits64(int Index) const
    {
        uint64_t Value = 0;
        // Goes from the highest bit down, so bit Index ends up lowest: for the value 5, Bits64(1)
        // is 2. Positions past the top add zeros.
        for (int I = 63; I >= 0; --I)
            Value = Value << 1 | (Bit(Index + I) ? 1 : 0);
        return Value;
    }

    TBigNat& MulSmall(uint32_t Factor)
    {
        uint64_t Carry = 0;
        uint32_t* A = FLimbs.data();
        for (size_t I = 0, N = FLimbs.size(); I < N; ++I) {
            // The largest product plus the largest carry still fits in 64 bits.
            const uint64_t Product = uint64_t(A[I]) * Factor + Carry;
            A[I] = static_cast<uint32_t>(Product);
            Carry = Product >> 32;
        }
        if (Carry)
            FLimbs.push_back(static_cast<uint32_t>(Carry));
        // A Factor of 0 turns every limb into zero, and Trim brings that back to the empty form.
        Trim();
        return *this;
    }

    TBigNat& AddSmall(uint32_t Addend)
    {
        uint64_t Carry = Addend;
        // Stops as soon as the carry is used up. A sum never shrinks, so no Trim is needed, and
        // adding 0 to zero leaves it empty.
        for (size_t I = 0; Carry && I < FLimbs.size(); ++I) {
            const uint64_t Sum = uint64_t(FLimbs[I]) + Carry;
            FLimbs[I] = static_cast<uint32_t>(Sum);
            Carry = Sum >> 32;
        }
        if (Carry)
            FLimbs.push_back(static_cast<uint32_t>(Carry));
        return *this;
    }

    // Schoolbook multiplication into a separate buffer, so the operands stay readable until the
    // end and Other may be this same object.
    TBigNat& Mul(const TBigNat& Other)
    {
        if (IsZero() || Other.IsZero()) {
            FLimbs.clear();
            return *this;
        }
        const size_t N = FLimbs.size(), M = Other.FLimbs.size();
        std::vector<uint32_t> Product(N + M, 0);
        const uint32_t* A = FLimbs.data();
        const uint32_t* B = Other.FLimbs.data();
        uint32_t* P = Product.data();
        for (size_t I = 0; I < N; ++I) {
            uint64_t Carry = 0;
            const uint64_t Digit = A[I];
            for (size_t J = 0; J < M; ++J) {
                // With all three terms at their largest the sum is exactly 2^64 - 1, so it cannot
                // overflow.
                const uint64_t Sum = Digit * B[J] + P[I + J] + Carry;
                P[I + J] = static_cast<uint32_t>(Sum);
                Carry = Sum >> 32;
            }
            // No earlier row has reached this limb, so the carry is assigned, not added.
            P[I + M] = static_cast<uint32_t>(Carry);
        }
        FLimbs.swap(Product);
        Trim();
        return *this;
    }

    // Exponent up to 2^15 - 1, more than the conversions ask for.
    static TBigNat Pow5(int Exponent)
    {
        // 5^(2^I), worked out once.
        static const std::vector<TBigNat> Squares = [] {
            std::vector<TBigNat> S{TBigNat(5)};
            // Each entry is the square of the one before: 5, 25, 625 and so on. Fifteen entries
            // cover the fifteen bits of the largest exponent.
            while (S.size() < 15)
                S.push_back(TBigNat(S.back()).Mul(S.back()));
            return S;
        }();
        TBigNat Result(1);
        // Multiplies the powers that match the set bits of Exponent: 10 is binary 1010, so the
        // result is 5^2 * 5^8 = 9765625. An exponent of 0 or less gives 1.
        for (size_t I = 0; Exponent > 0 && I < Squares.size(); ++I, Exponent >>= 1)
            if (Exponent & 1)
                Result.Mul(Squares[I]);
        return Result;
    }

    TBigNat& ShiftLeft(int Bits)
    {
        // Zero must return here, or the limbs inserted below would give it leading zeros.
        if (FLimbs.empty() || Bits <= 0)
            return *this;
        const size_t Whole = static_cast<size_t>(Bits) / 32;
        const int Part = Bits % 32;
        // Shifting a 32-bit limb by 32 is undefined, so a shift by whole limbs skips this step.
        // Shifting 1 by 35 first makes 8 and then puts one zero limb under it.
        if (Part) {
            uint32_t Carry = 0;
            for (uint32_t& Limb : FLimbs) {
                const uint32_t Next = Limb >> (32 - Part);
                Limb = Limb << Part | Carry;
                Carry = Next;
            }
            if (Carry)
                FLimbs.push_back(Carry);
        }
        FLimbs.insert(FLimbs.begin(), Whole, 0);
        return *this;
    }

    TBigNat& ShiftRight1()
    {
        uint32_t* A = FLimbs.data();
        const size_t N = FLimbs.size();
        // Runs upwards so that the next limb still has its old low bit when it is moved in as this
        // limb's top bit.
        for (size_t I = 0; I < N; ++I)
            A[I] = (A[I] >> 1) | (I + 1 < N ? A[I + 1] << 31 : 0);
        Trim();
        return *this;
    }

    TBigNat& Add(const TBigNat& Other)
    {
        // Only this number is widened; where Other is shorter, its missing limbs count as zero.
        if (FLimbs.size() < Other.FLimbs.size())
            FLimbs.resize(Other.FLimbs.size(), 0);
        uint64_t Carry = 0;
        for (size_t I = 0; I < FLimbs.size(); ++I) {
            const uint64_t Sum = uint64_t(FLimbs[I]) + (I < Other.FLimbs.size() ? Other.FLimbs[I] : 0) + Carry;
            FLimbs[I] = static_cast<uint32_t>(Sum);
            Carry = Sum >> 32;
        }
        if (Carry)
            FLimbs.push_back(static_cast<uint32_t>(Carry));
        return *this;
    }

    // Other must not be greater.
    TBigNat& Sub(const TBigNat& Other)
    {
        const size_t N = FLimbs.size(), M = Other.FLimbs.size();
        uint32_t* A = FLimbs.data();
        const uint32_t* B = Other.FLimbs.data();
        int64_t Borrow = 0;
        // Continues past Other's limbs only while a borrow is left. Taking 1 from 2^32 makes the
        // low limb 0xFFFFFFFF, and the borrow clears the high limb, which Trim removes.
        for (size_t I = 0; I < N && (I < M || Borrow); ++I) {
            const int64_t Difference = int64_t(A[I]) - (I < M ? B[I] : 0) - Borrow;
            Borrow = Difference < 0;
            A[I] = static_cast<uint32_t>(Difference + (Borrow << 32));
        }
        Trim();
        return *this;
    }

    // Divides by Divisor (not zero) and answers the remainder.
    uint32_t DivSmall(uint32_t Divisor)
    {
        uint64_t Rest = 0;
        // Works from the top limb down, as in long division. Rest stays below Divisor, so each
        // quotient fits in one limb.
        for (size_t I = FLimbs.size(); I-- > 0;) {
            const uint64_t Part = Rest << 32 | FLimbs[I];
            FLimbs[I] = static_cast<uint32_t>(Part / Divisor);
            Rest = Part % Divisor;
        }
        Trim();
        return static_cast<uint32_t>(Rest);
    }

    AnsiString ToDecimal() const
    {
        TBigNat Rest = *this;
        AnsiString Digits;
        do {
            // Each division yields nine decimal digits, written lowest first with their zeros,
            // because zeros inside the number count.
            uint32_t Part = Rest.DivSmall(1000000000u);
            for (int I = 0; I < 9; ++I, Part /= 10)
                Digits += static_cast<char>('0' + Part % 10);
        } while (!Rest.IsZero());
        // The last group may be padded, and as the digits are reversed its leading zeros stand at
        // the end. 1000000007 gives "700000000" and "100000000", cut to "7000000001" and reversed.
        // One digit is kept so that zero gives "0".
        while (Digits.size() > 1 && Digits.back() == '0')
            Digits.pop_back();
        return AnsiString(Digits.rbegin(), Digits.rend());
    }

    friend int Compare(const TBigNat& A, const TBigNat& B)
    {
        // Without leading zero limbs, the number with more limbs is the greater one.
        if (A.FLimbs.size() != B.FLimbs.size())
            return A.FLimbs.size() < B.FLimbs.size() ? -1 : 1;
        for (size_t I = A.FLimbs.size(); I-- > 0;)
            if (A.FLimbs[I] != B.FLimbs[I])
                return A.FLimbs[I] < B.FLimbs[I] ? -1 : 1;
        return 0;
    }

    // A is taken by value, so the sum is built in a copy and the caller's operand is unchanged.
    friend TBigNat operator+(TBigNat A, const TBigNat& B) { return A.Add(B); }

private:
    void Trim()
    {
        while (!FLimbs.empty() && !FLimbs.back())
            FLimbs.pop_back();
    }

    std::vector<uint32_t> FLimbs;
};
