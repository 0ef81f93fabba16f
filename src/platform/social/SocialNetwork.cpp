/*
 * Holds the social network and the share sheet as two independent, unowned pointers, null until
 * installed; installing null removes one.
 */
#include "platform/social/SocialNetwork.h"

namespace zb {
namespace {

SocialNetwork* g_network = nullptr;
ShareSheet* g_sheet = nullptr;

} // namespace

SocialNetwork* SocialNetwork::Current()
{
    return g_network;
}

void SocialNetwork::Install(SocialNetwork* network)
{
    g_network = network;
}

ShareSheet* ShareSheet::Current()
{
    return g_sheet;
}

void ShareSheet::Install(ShareSheet* sheet)
{
    g_sheet = sheet;
}

} // namespace zb
