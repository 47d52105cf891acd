// meshspin: the binormal colour, gamma-corrected.
precision mediump float;
uniform float gamma;
varying vec3 colour;

void main() {
    gl_FragColor = vec4(pow(colour, vec3(1.0 / gamma)), 1.0);
}
