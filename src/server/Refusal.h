#pragma once
/// A request the server turns down: a 4xx status with a one-line reason, and no change stored.
#include <stdexcept>
#include <string>

namespace zb::server {

class Refusal : public std::runtime_error {
public:
    explicit Refusal(std::string reason, int status = 400) : std::runtime_error(std::move(reason)), _status(status) {}
    int Status() const { return _status; }

private:
    int _status;
};

} // namespace zb::server
