#include "output.hpp"

#include <utility>

namespace common {

Output make_output(std::FILE* file, const Program* program, std::string label) {
  Output out;
  out.file = file;
  out.program = program;
  out.label = std::move(label);
  out.buffer.resize(output_block_size + output_slack);
  out.next = out.buffer.data();
  out.limit = out.next + output_block_size;
  return out;
}

bool flush_output(Output& out) {
  const std::size_t size = static_cast<std::size_t>(out.next - out.buffer.data());
  out.next = out.buffer.data();
  if (size > 0 && std::fwrite(out.buffer.data(), 1, size, out.file) != size) {
    report_write_failure(out);
  }
  return !out.failed;
}

void report_write_failure(Output& out) {
  out.failed = true;
  if (out.program == nullptr) return;
  abort_with_usage(*out.program, cut_message(out.program->stream_message_capacity,
                                             "Can not write output file %s", out.label));
}

}  // namespace common
