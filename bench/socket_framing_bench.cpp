// Framing of 1 KB game-server messages: cutting a byte stream into bodies in memory, and the
// network manager over loopback in both directions (a batch of 1,000 messages per iteration,
// from the script's ByteBuffer to the server's socket, and from the server's socket to the
// "network.onmessage" calls of the main thread).
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "host/platform/ByteBuffer.h"
#include "host/platform/FrameCodec.h"
#include "host/platform/NetworkManager.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each body travels as a frame of BODY + 2 = 1,026 bytes, the size the send benchmark counts by.
constexpr size_t BODY = 1024;
constexpr int BATCH = 1000;

void BM_FrameCodecCut(benchmark::State& state) {
    // The stream is built before the loop and ends on a frame boundary, so one codec can serve all
    // iterations with nothing left over between them. Reads do cut through frames: the first 8,192
    // bytes hold 7 whole frames (7,182 bytes) and 1,010 bytes of the eighth, which the codec has
    // to keep until the next Append.
    Bytes stream;
    for (int i = 0; i < BATCH; ++i) {
        Bytes frame = lumen::FrameCodec::Frame(Bytes(BODY, uint8_t(i)));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    lumen::FrameCodec codec;
    size_t bodies = 0;
    for (auto _ : state) {
        // As the socket hands them over: 8,192-byte reads.
        for (size_t at = 0; at < stream.size(); at += 8192)
            codec.Append(stream.data() + at, std::min<size_t>(8192, stream.size() - at),
                         [&](Bytes b) { bodies += b.size() > 0; });
    }
    benchmark::DoNotOptimize(bodies);
    state.SetItemsProcessed(state.iterations() * BATCH);
    state.SetBytesProcessed(state.iterations() * int64_t(stream.size()));
}

// One accepted connection on 127.0.0.1 and the player side around it.
class Loopback {
public:
    Loopback() {
        engine::Debug::SetStdoutEnabled(false);
        mListener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, which makes bind choose a free one; getsockname then reads it back
        // into addr for Connect below.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(mListener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(mListener, 1) != 0)
            throw std::runtime_error("cannot listen");
        socklen_t len = sizeof addr;
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&addr), &len);
        mRuntime = std::make_unique<engine::Runtime>();
        mNet = engine::GameObject::Create("Main")->AddComponent<lumen::NetworkManager>();
        // Set before Connect, so no message can arrive without a receiver. Each argument counts as
        // one message, so a call that carries several still adds up correctly.
        mNet->SetDelivery(
            [this](const std::string&, const std::vector<std::string>& args) { mMessages += int(args.size()); });
        mNet->Connect("127.0.0.1", ntohs(addr.sin_port));
        // The kernel completes the handshake from the listen backlog, so Connect and accept can
        // follow each other on one thread. Frames then run until the manager itself reports the
        // connection.
        mServer = ::accept(mListener, nullptr, nullptr);
        while (!mNet->IsConnected()) mRuntime->Tick(0);
    }
    ~Loopback() {
        // mNet is a plain pointer to a component in the scene, so it is used for the last time
        // before the runtime goes; the sockets close after both.
        mNet->Close();
        mRuntime.reset();
        ::close(mServer);
        ::close(mListener);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) mRuntime->Tick(0);
    }

    int mListener = -1, mServer = -1;
    std::unique_ptr<engine::Runtime> mRuntime;
    lumen::NetworkManager* mNet = nullptr;
    int mMessages = 0;
};

void BM_LoopbackSend(benchmark::State& state) {
    Loopback net;
    // Written by the server thread and polled by the benchmark thread, hence atomic.
    std::atomic<int64_t> received{0};
    std::atomic<bool> stop{false};
    std::thread server([&] {
        std::vector<char> buffer(1 << 16);
        while (!stop) {
            const ssize_t n = ::recv(net.mServer, buffer.data(), buffer.size(), 0);
            if (n <= 0) break;
            received += n;
        }
    });
    int64_t expected = 0;
    for (auto _ : state) {
        for (int i = 0; i < BATCH; ++i) {
            lumen::ByteBuffer buffer;
            buffer.WriteBytes(Bytes(BODY, 7));
            net.mNet->SendMessage(buffer);
        }
        // Both totals run over the whole benchmark: 1,026,000 bytes after the first iteration,
        // 2,052,000 after the second. Bytes are compared because recv returns pieces that do not
        // follow message boundaries. The wait is inside the timing, so an iteration ends when the
        // server has everything.
        expected += BATCH * int64_t(BODY + 2);
        while (received < expected) std::this_thread::yield();
    }
    // The flag alone cannot wake a thread blocked in recv; the shutdown makes recv return. The
    // join must come before net is destroyed, because the thread uses its socket.
    stop = true;
    ::shutdown(net.mServer, SHUT_RDWR);
    server.join();
    state.SetItemsProcessed(state.iterations() * BATCH);
    state.SetBytesProcessed(state.iterations() * BATCH * int64_t(BODY + 2));
}

void BM_LoopbackReceive(benchmark::State& state) {
    Loopback net;
    Bytes batch;
    for (int i = 0; i < BATCH; ++i) {
        Bytes frame = lumen::FrameCodec::Frame(Bytes(BODY, uint8_t(i)));
        batch.insert(batch.end(), frame.begin(), frame.end());
    }
    for (auto _ : state) {
        // mMessages is never reset, so each iteration aims at the current count plus one batch.
        const int target = net.mMessages + BATCH;
        // A batch of about 1 MB may not fit in the socket buffers, and a blocking send on this
        // thread would then stop the frames that deliver messages. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE.
        std::thread writer([&] { ::send(net.mServer, batch.data(), batch.size(), MSG_NOSIGNAL); });
        while (net.mMessages < target) net.Frames(1);
        writer.join();
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
    state.SetBytesProcessed(state.iterations() * int64_t(batch.size()));
}

BENCHMARK(BM_FrameCodecCut)->Unit(benchmark::kMicrosecond);
// Real time is used because much of the work happens on other threads, which this thread's CPU
// time would leave out.
BENCHMARK(BM_LoopbackSend)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopbackReceive)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
