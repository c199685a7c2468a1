-- LOVE 11 drawing the GPU benchmark's scene: a 1280 x 720 window, no vertical sync (the display
-- is Xvfb: frames follow each other as fast as they are drawn, as the Lumen side's do), no sound.
function love.conf(t)
    t.window.title = "LOVE GPU scene"
    t.window.width = 1280
    t.window.height = 720
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end
