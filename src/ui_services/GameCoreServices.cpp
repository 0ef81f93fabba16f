/*
 * Keeps one unowned pointer that Install overwrites and Current returns, null until the first
 * Install.
 */
#include "ui_services/GameCoreServices.h"

namespace zb {
namespace {
GameCoreServices* g_current = nullptr;
} // namespace

GameCoreServices* GameCoreServices::Current()
{
    return g_current;
}

void GameCoreServices::Install(GameCoreServices* services)
{
    g_current = services;
}

} // namespace zb
