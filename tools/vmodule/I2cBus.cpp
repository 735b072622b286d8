#include "I2cBus.h"

#include <vector>

namespace vmodule {

namespace {

/// Writes the two lines sample by sample.
class I2cBusWriter {
public:
    /// Both lines held for `samples`.
    void hold(bool scl, bool sda, uint64_t samples)
    {
        m_sda = sda;
        m_levels.insert(m_levels.end(), samples, I2cLines{scl, sda});
    }

    /// A clock period sending `bit`: SDA changes while SCL is low.
    void bit(bool bit)
    {
        constexpr uint64_t quarter = I2cBitSamples / 4;
        hold(false, m_sda, quarter);
        hold(false, bit, quarter);
        hold(true, bit, 2 * quarter);
    }

    /// A start from the idle bus, or a repeated one after a byte (SCL high).
    void start(bool repeated)
    {
        constexpr uint64_t quarter = I2cBitSamples / 4;
        // A repeated start first lets SDA go high while SCL is low.
        if (repeated) {
            hold(false, m_sda, quarter);
            hold(false, true, quarter);
        }
        hold(true, true, quarter);
        hold(true, false, quarter);
    }

    void stop()
    {
        constexpr uint64_t quarter = I2cBitSamples / 4;
        hold(false, m_sda, quarter);
        hold(false, false, quarter);
        hold(true, false, quarter);
        hold(true, true, quarter);
    }

    std::vector<I2cLines> levels() const { return m_levels; }

private:
    std::vector<I2cLines> m_levels;
    bool m_sda = true;
};

const std::vector<I2cLines>& i2cCycle()
{
    static const std::vector<I2cLines> cycle = [] {
        I2cBusWriter bus;
        bool inTransfer = false;
        for (const I2cStep& step : I2cScript) {
            switch (step.kind) {
            case I2cStep::Start:
                if (!inTransfer)
                    bus.hold(true, true, I2cIdleSamples);
                bus.start(inTransfer);
                inTransfer = true;
                break;
            case I2cStep::Byte:
                for (int bit = 7; bit >= 0; --bit)
                    bus.bit((step.byte >> bit) & 1);
                bus.bit(!step.ack);
                break;
            case I2cStep::Stop:
                bus.stop();
                inTransfer = false;
                break;
            }
        }
        return bus.levels();
    }();
    return cycle;
}

}  // namespace

I2cLines i2cLines(uint64_t sampleNumber)
{
    return i2cCycle()[sampleNumber % i2cCycle().size()];
}

uint64_t i2cCycleSamples()
{
    return i2cCycle().size();
}

}  // namespace vmodule
