/*
 * Copies two animated fields to the material when they move away from the last value written.
 */
#include "uikit/elements/SpriteFillAnimatorHelper.h"

#include <cmath>

#include "uikit/elements/ZenthoImage.h"

namespace zb {

void SpriteFillAnimatorHelper::CustomStart()
{
    if (!_mat)
        return;
    // Starting from the material's own values means that the first update writes nothing unless
    // the fields change in between.
    _fillAmount = _cachedFillAmount = _mat->GetFloat("_FillAmount", FillDefault("_FillAmount"));
    _fadeAmount = _cachedFadeAmount = _mat->GetFloat("_FadeSize", FillDefault("_FadeSize"));
}

float SpriteFillAnimatorHelper::CustomUpdate()
{
    if (!_mat)
        return 0;
    // Comparing with the last written value lets slow changes add up until they pass the
    // threshold.
    if (std::abs(double(_fillAmount) - double(_cachedFillAmount)) > 0.0001) {
        _mat->SetFloat("_FillAmount", _fillAmount);
        _cachedFillAmount = _fillAmount;
    }
    if (std::abs(double(_fadeAmount) - double(_cachedFadeAmount)) > 0.0001) {
        _mat->SetFloat("_FadeSize", _fadeAmount);
        _cachedFadeAmount = _fadeAmount;
    }
    return 0;
}

} // namespace zb
