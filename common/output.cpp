#include "output.hpp"

#include <utility>

#include "error.hpp"

namespace common {

Output::Output(std::FILE* file, std::string write_error)
    : file_(file), write_error_(std::move(write_error)), buffer_(block_size) {
  next_ = buffer_.data();
  end_ = next_ + buffer_.size();
}

void Output::flush() {
  const std::size_t size = buffered();
  next_ = buffer_.data();
  if (size > 0 && std::fwrite(buffer_.data(), 1, size, file_) != size) throw Error(write_error_);
}

void Output::put_long(std::string_view text) {
  flush();
  if (text.size() <= buffer_.size()) {
    std::memcpy(next_, text.data(), text.size());
    next_ += text.size();
    return;
  }
  // Longer than a block: straight to the stream.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) throw Error(write_error_);
}

}  // namespace common
