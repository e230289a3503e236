#pragma once

namespace platform {

// The classic in-place quicksort over the index range [L, R] with the pivot
// at the middle, as the lists and grids sort: not stable, and
// items equal to the pivot may move. `compare(i, p)` compares item i with the
// pivot item p (negative, zero or positive); `exchange(i, j)` swaps two items.
// The scans stay inside [L, R] even when the comparison is not a consistent
// order (a user's sort handler may contradict itself).
template <class Compare, class Exchange>
void quickSortRange(int L, int R, Compare&& compare, Exchange&& exchange) {
    if (L >= R)
        return;
    int I;
    do {
        I = L;
        int J = R;
        int P = (L + R) / 2;
        do {
            while (I < R && compare(I, P) < 0)
                ++I;
            while (J > L && compare(J, P) > 0)
                --J;
            if (I <= J) {
                exchange(I, J);
                if (P == I)
                    P = J;
                else if (P == J)
                    P = I;
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J)
            quickSortRange(L, J, compare, exchange);
        L = I;
    } while (I < R);
}

}  // namespace platform
