#include "output.hpp"

#include <algorithm>
#include <new>
#include <utility>

#include "error.hpp"

namespace common {

Output::Output(std::FILE* file, std::string write_error)
    : file_(file), write_error_(std::move(write_error)), buffer_(block_size) {
  next_ = buffer_.data();
  end_ = next_ + buffer_.size();
}

// In memory the buffer begins small and grows with the text.
Output::Output() : file_(nullptr), write_error_("System memory is low"), buffer_(most_reserved) {
  next_ = buffer_.data();
  end_ = next_ + buffer_.size();
}

// Room for `more` bytes behind the text of an output in memory; where memory
// runs out, std::bad_alloc comes out as of any other allocation (the run
// sequence says "System memory is low"; a thread's work is done again on the
// calling thread, see work_in_order).
void Output::grow(std::size_t more) {
  const std::size_t size = buffered();
  buffer_.resize(std::max(2 * buffer_.size(), size + more));
  next_ = buffer_.data() + size;
  end_ = buffer_.data() + buffer_.size();
}

void Output::flush() {
  if (file_ == nullptr) {
    if (static_cast<std::size_t>(end_ - next_) < most_reserved) grow(most_reserved);
    return;
  }
  const std::size_t size = buffered();
  next_ = buffer_.data();
  if (size > 0 && std::fwrite(buffer_.data(), 1, size, file_) != size) fail();
}

void Output::fail() {
  failed_ = true;
  throw Error(write_error_);
}

void Output::put_long(std::string_view text) {
  if (file_ == nullptr) {
    grow(text.size());
    std::memcpy(next_, text.data(), text.size());
    next_ += text.size();
    return;
  }
  flush();
  if (text.size() <= buffer_.size()) {
    std::memcpy(next_, text.data(), text.size());
    next_ += text.size();
    return;
  }
  // Longer than a block: straight to the stream.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) fail();
}

}  // namespace common
