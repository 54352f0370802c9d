/*
 * Turns a texture's float pixels into 8-bit rows and compresses them in memory as PNG or JPEG.
 * Both encoders reject empty textures, flip the rows to top-down order and pass raw pointers to a
 * C-library writer. A writer returns false on failure and leaves the text in a message buffer,
 * which the encoder raises as IOError. The row and result vectors stay in the encoder, outside the
 * frames that a longjmp unwinds.
 */
#include "platform/render/image_conversion.h"

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/errors.h"

namespace Engine {

namespace {

// Values outside 0 to 1 clamp, so 1.7 gives 255; the rest round to nearest: 0.5 is 127.5 and
// becomes 128.
uint8_t ToByte(float channel) {
  if (!(channel > 0.0f)) return 0;  // also NaN
  if (channel >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lround(channel * 255.0f));
}

// Rows top first, `channels` bytes a pixel (3: r g b, 4: r g b a).
std::vector<uint8_t> TopDownBytes(const Texture2D& texture, int channels) {
  const int w = texture.width();
  const int h = texture.height();
  std::vector<Color> pixels = texture.GetPixels();
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * channels);
  size_t o = 0;
  // The pixels are indexed bottom row first, while both formats store the top row first. With w =
  // 3 and h = 2, pixels 3 to 5 go out before 0 to 2.
  for (int row = h - 1; row >= 0; --row) {
    for (int x = 0; x < w; ++x) {
      const Color& c = pixels[static_cast<size_t>(row) * w + x];
      out[o++] = ToByte(c.r);
      out[o++] = ToByte(c.g);
      out[o++] = ToByte(c.b);
      if (channels == 4) out[o++] = ToByte(c.a);
    }
  }
  return out;
}

// Runs before any buffer is built, so the writers can count on at least one row and one column.
void CheckEncodable(const Texture2D& texture) {
  if (texture.width() < 1 || texture.height() < 1) {
    throw ArgumentError("A texture of " + std::to_string(texture.width()) + " x " +
                        std::to_string(texture.height()) + " pixels cannot be encoded");
  }
}

// libpng reports failures by longjmp; nothing with a destructor lives in the frames it jumps over.
struct PngOutput {
  std::vector<uint8_t>* bytes;
  char message[200];
};

// libpng hands over the compressed file in pieces, so each call appends.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  out->bytes->insert(out->bytes->end(), data, data + length);
}

void PngFlush(png_structp) {}

// libpng requires that an error handler does not return, hence the jump back to the setjmp in
// WritePng. A long message is cut to fit the buffer.
void PngError(png_structp png, png_const_charp message) {
  auto* out = static_cast<PngOutput*>(png_get_error_ptr(png));
  std::snprintf(out->message, sizeof(out->message), "%s", message);
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool WritePng(PngOutput* out, const uint8_t* rows, int width, int height, int channels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, out, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Must come before the first call that may fail through PngError. png and info are not changed
  // after it, so their values are still defined when the jump lands here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(width) * channels;
  for (int row = 0; row < height; ++row) png_write_row(png, rows + row * stride);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// manager must stay the first member: JpegErrorExit casts libjpeg's pointer to it back to the
// whole struct.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which would end the process.
void JpegErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

// The encoded bytes are malloc'ed by libjpeg into *buffer; the caller frees them.
bool WriteJpeg(JpegErrors* errors, const uint8_t* rows, int width, int height, int quality,
               unsigned char** buffer, unsigned long* size) {
  jpeg_compress_struct cinfo;
  cinfo.err = jpeg_std_error(&errors->manager);
  // Has to follow jpeg_std_error, which fills in the default handlers.
  errors->manager.error_exit = JpegErrorExit;
  if (setjmp(errors->jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, buffer, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Reads in_color_space, so that is set above; it also resets the quality, so jpeg_set_quality
  // comes after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = static_cast<size_t>(width) * 3;
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rows + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

std::vector<uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
  CheckEncodable(texture);
  const int channels = texture.format() == TextureFormat::RGB24 ? 3 : 4;
  std::vector<uint8_t> rows = TopDownBytes(texture, channels);
  std::vector<uint8_t> bytes;
  // The message starts empty and stays so when libpng returns null without reporting an error; the
  // throw below then says "out of memory".
  PngOutput out{&bytes, {0}};
  if (!WritePng(&out, rows.data(), texture.width(), texture.height(), channels)) {
    throw IOError(std::string("PNG encoding failed: ") + (out.message[0] ? out.message : "out of memory"));
  }
  return bytes;
}

std::vector<uint8_t> ImageConversion::EncodeToJPG(const Texture2D& texture, int quality) {
  CheckEncodable(texture);
  // Alpha is dropped, not blended: a fully transparent red pixel comes out red.
  std::vector<uint8_t> rows = TopDownBytes(texture, 3);
  JpegErrors errors{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool ok = WriteJpeg(&errors, rows.data(), texture.width(), texture.height(), std::clamp(quality, 1, 100),
                      &buffer, &size);
  std::vector<uint8_t> bytes;
  if (ok && buffer) bytes.assign(buffer, buffer + size);
  std::free(buffer);
  if (!ok) throw IOError(std::string("JPEG encoding failed: ") + errors.message);
  return bytes;
}

}  // namespace Engine
